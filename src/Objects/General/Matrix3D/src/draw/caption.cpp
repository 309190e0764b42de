/*
 * Builds one line of SVG text from the analysis of a pose. describeTransform decides the branch,
 * and blockWordsOf is consulted only when the block is not a rotation. The line is appended to
 * whatever out already holds, so its width is taken from the growth of out.length.
 */
#include "draw/caption.h"

#include "describe/record.h"

namespace {

const int kDecimals = 2;
const char kDegree[] = "&#176;";

void triple(m3dSvgText& out, const double v[3]) {
  out.put("(");
  for (int k = 0; k < 3; k++) {
    if (k > 0) out.put(", ");
    out.number(v[k], kDecimals);
  }
  out.put(")");
}

}  // namespace

size_t m3dCaptionAppend(m3dSvgText& out, const Matrix3D pose) {
  const size_t start = out.length;
  size_t entities = 0;
  const TransformDescription d = describeTransform(pose);
  if (d.isRotation && d.angleDegrees == 0) {
    out.put("no rotation");
  } else if (d.isRotation) {
    out.put("rotation ");
    out.number(d.angleDegrees, kDecimals);
    out.put(kDegree);
    entities++;
    out.put(" about ");
    triple(out, d.axis);
  } else {
    const BlockWords w = blockWordsOf(pose);
    const char* words[3] = {w.scaled ? "scaled" : nullptr, w.sheared ? "sheared" : nullptr,
                            w.mirrored ? "mirrored" : nullptr};
    const char* separator = "";
    for (const char* word : words) {
      if (word == nullptr) continue;
      out.put(separator);
      out.put(word);
      separator = ", ";
    }
  }
  out.put(", translation ");
  triple(out, d.translation);
  if (!d.isRotation) {
    out.put(", det ");
    out.number(d.determinant, kDecimals);
  }
  // The entity is 6 characters long but shows as 1. sizeof counts its terminator too, so 7 - 2 = 5
  // come off for each one written.
  return out.length - start - entities * (sizeof kDegree - 2);
}
