// Mapping "x y z" lines through a matrix, at the speed of the I/O: lines
// come whole from large blocks, each is parsed in one pass, and the images
// are formatted by the tool's number writer (the library's "%15.6f "
// formatter, with more decimals where six lose bits) into a block that is
// written when full.
#include <cmath>
#include <cstring>
#include <string>

#include "StringModule.h"
#include "line_input.h"
#include "matrix3DRealFromDouble.h"
#include "number_range.h"
#include "point_fields.h"
#include "tool.h"

namespace {

const size_t kOutputBlock = size_t{1} << 16;
const size_t kLineMax = 3 * kNumberTextMax + 1;

// Whether a number read may have lost its magnitude (inf or 0).
bool mayBeLost(const float* xyz) {
  for (int k = 0; k < 3; k++)
    if (std::isinf(xyz[k]) || xyz[k] == 0) return true;
  return false;
}

// The first number of an input that a float cannot hold is named; true
// once it is.
bool warnIfLost(const LineInput& in, const char* line, const float* xyz) {
  for (int k = 0; k < 3; k++) {
    if (!std::isinf(xyz[k]) && xyz[k] != 0) continue;
    const std::string where =
        in.name() + ": line " + std::to_string(in.lineCount()) + ", field " + std::to_string(k + 1);
    if (warnIfOutOfRange(where, fieldText(line, k + 1), xyz[k])) return true;
  }
  return false;
}

}  // namespace

bool applyToPoints(LineInput& in, Matrix3D m) {
  static char out[kOutputBlock];
  size_t used = 0;
  floatVector v;
  floatVectorInit(&v, 4);
  bool ok = true;
  bool warned = false;
  bool first = true, header = true;  // the input's first line; no point yet
  char* line;
  size_t length;
  for (;;) {
    // Before waiting for more input, the images so far go out: a pipe or a
    // terminal that feeds points one at a time gets each answer at once.
    if (used > 0 && !in.lineReady()) {
      ok = writeOut(out, used) && flushOut();
      used = 0;
      if (!ok) break;
    }
    if (!in.next(&line, &length)) break;
    double xyz[3];
    std::string fault;
    const PointLine kind = readPointLine(line, length, first, header, xyz, &fault);
    first = false;
    if (kind == PointLine::kSkipped) continue;
    header = false;
    if (kind == PointLine::kBad) {
      // The images of the lines before it go out first.
      if (used > 0 && !writeOut(out, used)) break;
      used = 0;
      fail(kExitFailure, "%s: line %ld%s", in.name().c_str(), in.lineCount(), fault.c_str());
      ok = false;
      break;
    }
    for (int k = 0; k < 3; k++) v.data[k] = m3dRealFromDouble(xyz[k]);
    if (!warned && mayBeLost(v.data)) {
      if (used > 0 && !writeOut(out, used)) break;  // the images before the warning
      used = 0;
      warned = warnIfLost(in, line, v.data);
    }
    v.data[3] = 1.0f;  // a point: the translation applies
    matrix3DMultiplyVector(&v, m);
    char* text = out + used;
    for (int k = 0; k < 3; k++) text = appendNumber(text, v.data[k]);
    *text++ = '\n';
    used = static_cast<size_t>(text - out);
    if (kOutputBlock - used < kLineMax) {
      ok = writeOut(out, used);
      used = 0;
      if (!ok) break;
    }
  }
  // The images of the lines before a bad one are written all the same.
  const bool written = used == 0 || writeOut(out, used);
  if (ok && in.failed()) {
    fail(kExitFailure, "%s: line %ld: cannot read: %s", in.name().c_str(), in.lineCount() + 1,
         in.failure().c_str());
    ok = false;
  }
  floatVectorFree(&v);
  return ok && written;
}
