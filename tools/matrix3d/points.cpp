// Mapping "x y z" lines through a matrix, in few passes over the bytes: lines
// come whole from large blocks, each is parsed in one pass, the points are
// mapped a block at a time by the library's array call, and the images are
// formatted by the tool's number writer (the library's "%15.6f " formatter,
// with more decimals where six lose bits) into a block that is written when
// full (or written as float32, see binary_points.cpp).
#include <cmath>
#include <cstring>
#include <string>

#include "StringModule.h"
#include "line_input.h"
#include "number_range.h"
#include "point_fields.h"
#include "tool.h"

namespace {

const size_t kOutputBlock = size_t{1} << 16;
const size_t kLineMax = 3 * kNumberTextMax + 1;
const size_t kPointBlock = 1024;  // points parsed, then mapped in one call

char gOut[kOutputBlock];
size_t gUsed = 0;

// Whether a number read may have lost its magnitude (inf or 0).
bool mayBeLost(const float* xyz) {
  for (int k = 0; k < 3; k++)
    if (std::isinf(xyz[k]) || xyz[k] == 0) return true;
  return false;
}

// The numbers of the point that a float cannot hold, to `ranges`.
void checkRange(RangeWarnings& ranges, long lineNumber, const char* line, const float* xyz) {
  for (int k = 0; k < 3; k++)
    if (std::isinf(xyz[k]) || xyz[k] == 0)
      ranges.check(lineNumber, k + 1, fieldText(line, k + 1), xyz[k]);
}

}  // namespace

bool mapInPlace(const LineInput& in, Matrix3D m, float* xyz, size_t count) {
  char message[MATRIX3D_MESSAGE_SIZE];
  if (matrix3DMultiplyPointsChecked(m, xyz, xyz, count, message, sizeof message) == 0) return true;
  libraryRefused(in.name(), message);
  return false;
}

bool writeTextPoints(const float* xyz, size_t count) {
  for (size_t n = 0; n < count; n++) {
    char* text = gOut + gUsed;
    for (int k = 0; k < 3; k++) text = appendNumber(text, xyz[3 * n + k]);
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
    if (!mapInPlace(in, m, points, count)) return false;
    const bool written = f32Output ? writeF32Points(points, count) : writeTextPoints(points, count);
    count = 0;
    return written;
  };
  bool ok = true;
  RangeWarnings ranges(in.name());
  bool first = true, header = true;  // the input's first line; no point yet
  long headerLine = 0;               // the line of names before the points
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
    double xyz[3];
    std::string fault;
    PointLine kind = readPointLine(line, length, first, header, xyz, &fault);
    first = false;
    if (kind == PointLine::kSkipped) continue;
    if (kind == PointLine::kHeader && headerLine == 0) {
      headerLine = in.lineCount();
      continue;
    }
    if (kind == PointLine::kHeader) {
      // One line of names, then points: a second is more likely data gone
      // wrong than a header.
      kind = PointLine::kBad;
      fault = ": '" + shortPrintable(line) + "' is a second line of names (line " +
              std::to_string(headerLine) +
              " is the header, and only one may come before the points)";
    }
    header = false;
    if (kind == PointLine::kBad) {
      // The images of the lines before it go out first.
      if (!mapPoints() || !flushTextPoints()) {
        ok = false;
        break;
      }
      ranges.finish();
      fail(kExitFailure, "%s: line %ld%s", in.name().c_str(), in.lineCount(), fault.c_str());
      ok = false;
      break;
    }
    float point[3];
    for (int k = 0; k < 3; k++) point[k] = matrix3DRealFromDouble(xyz[k]);
    if (mayBeLost(point)) {
      // The images before the first warning go out first.
      if (!ranges.any() && (!mapPoints() || !flushTextPoints())) {
        ok = false;
        break;
      }
      checkRange(ranges, in.lineCount(), line, point);
    }
    std::memcpy(points + 3 * count, point, sizeof point);
    if (++count == kPointBlock && !mapPoints()) {
      ok = false;
      break;
    }
  }
  // The images of the lines before a bad one are written all the same.
  const bool written = mapPoints() && flushTextPoints();
  ranges.finish();
  if (ok && in.failed()) {
    fail(kExitFailure, "%s: line %ld: cannot read: %s", in.name().c_str(), in.lineCount() + 1,
         in.failure().c_str());
    ok = false;
  }
  return ok && written;
}
