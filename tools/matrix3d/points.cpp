// Mapping "x y z" lines through a matrix, at the speed of the I/O: lines
// come whole from large blocks, each is parsed in one pass, the points are
// mapped a block at a time by the library's array call, and the images are
// formatted by the library's own "%15.6f " formatter into a block that is
// written when full (or written as float32, see binary_points.cpp).
#include <cstring>

#include "StringModule.h"
#include "line_input.h"
#include "matrix3DRealFromDouble.h"
#include "matrix3DRealText.h"
#include "tool.h"

namespace {

const size_t kOutputBlock = size_t{1} << 16;
const size_t kLineMax = 3 * M3D_REAL_TEXT_MAX + 1;
const size_t kPointBlock = 1024;  // points parsed, then mapped in one call

char gOut[kOutputBlock];
size_t gUsed = 0;

}  // namespace

bool writeTextPoints(const float* xyz, size_t count) {
  for (size_t n = 0; n < count; n++) {
    char* text = gOut + gUsed;
    for (int k = 0; k < 3; k++) text = m3dAppendReal(text, xyz[3 * n + k]);
    *text++ = '\n';
    gUsed = static_cast<size_t>(text - gOut);
    if (kOutputBlock - gUsed < kLineMax) {
      const bool ok = writeOut(gOut, gUsed);
      gUsed = 0;
      if (!ok) return false;
    }
  }
  return true;
}

bool flushTextPoints() {
  const bool ok = gUsed == 0 || writeOut(gOut, gUsed);
  gUsed = 0;
  return ok;
}

bool applyToPoints(LineInput& in, Matrix3D m, bool f32Output) {
  static float points[3 * kPointBlock];
  size_t count = 0;
  // The points parsed so far, mapped (in place) and written.
  auto mapPoints = [&]() {
    matrix3DMultiplyPoints(m, points, points, count);
    const bool written = f32Output ? writeF32Points(points, count) : writeTextPoints(points, count);
    count = 0;
    return written;
  };
  bool ok = true;
  char* line;
  size_t length;
  for (;;) {
    // Before waiting for more input, the images so far go out: a pipe or a
    // terminal that feeds points one at a time gets each answer at once.
    if (!in.lineReady() && (count > 0 || gUsed > 0)) {
      ok = mapPoints() && flushTextPoints() && flushOut();
      if (!ok) break;
    }
    if (!in.next(&line, &length)) break;
    if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';  // CR LF
    if (std::memchr(line, '\0', length) != nullptr) {
      // Never part of a number or a separator: binary data, not points.
      fail(kExitFailure, "%s: line %ld: a NUL byte, not text", in.name().c_str(), in.lineCount());
      ok = false;
      break;
    }
    double xyz[4];
    long field = 0;
    const int found = stringParseRealFields(line, 4, STRING_SEPARATORS, xyz, &field);
    if (found == STRING_FIELD_MISSING && field == 1) continue;  // a blank line
    if (found != STRING_FIELD_MISSING || field != 4) {
      const bool more = found == STRING_FIELD_OK || field == 4;
      fail(kExitFailure, "%s: line %ld: %s", in.name().c_str(), in.lineCount(),
           more ? "more than three numbers" : "expected three numbers \"x y z\"");
      ok = false;
      break;
    }
    for (int k = 0; k < 3; k++) points[3 * count + k] = m3dRealFromDouble(xyz[k]);
    if (++count == kPointBlock && !mapPoints()) {
      ok = false;
      break;
    }
  }
  // The images of the lines before a bad one are written all the same.
  const bool written = mapPoints() && flushTextPoints();
  if (ok && in.failed()) {
    fail(kExitFailure, "%s: line %ld: cannot read: %s", in.name().c_str(), in.lineCount() + 1,
         in.failure().c_str());
    ok = false;
  }
  return ok && written;
}
