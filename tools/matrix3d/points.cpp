// Mapping point tables through a matrix, in few passes over the bytes:
// lines come whole from large blocks, each is split and its mapped fields
// parsed in one pass (table_reader.cpp), the lines of a block are kept
// while its points are mapped by the library's array calls, and each line
// goes out again with the images in place of the numbers' text, every
// other byte as it came (or, with --fixed, the images alone in "%15.6f "
// columns; or as float32, see binary_points.cpp).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Matrix3DArrays.h"
#include "StringModule.h"
#include "line_input.h"
#include "number_range.h"
#include "table_reader.h"
#include "tool.h"

namespace {

const size_t kOutputBlock = size_t{1} << 16;
const size_t kLineMax = 3 * kNumberTextMax + 1;
const size_t kPointBlock = 1024;            // points parsed, then mapped in one call
const size_t kTextBlock = size_t{1} << 20;  // the lines' bytes a block keeps, about

char gOut[kOutputBlock];
size_t gUsed = 0;

// Bytes to standard output through gOut.
bool emit(const char* bytes, size_t n) {
  if (n == 0) return true;  // (bytes may be null: an empty block's text)
  if (kOutputBlock - gUsed < n) {
    const bool ok = gUsed == 0 || writeOut(gOut, gUsed);
    gUsed = 0;
    if (!ok) return false;
    if (n > kOutputBlock) return writeOut(bytes, n);
  }
  std::memcpy(gOut + gUsed, bytes, n);
  gUsed += n;
  return true;
}

// A number as the tool writes it, without the padding around it.
size_t trimmed(char* text, size_t length) {
  size_t b = 0;
  while (b < length && text[b] == ' ') b++;
  while (length > b && text[length - 1] == ' ') length--;
  std::memmove(text, text + b, length - b);
  return length - b;
}

// Whether a number read may have lost its magnitude (inf or 0).
bool mayBeLost(const float* xyz) {
  for (int k = 0; k < 3; k++)
    if (std::isinf(xyz[k]) || xyz[k] == 0) return true;
  return false;
}

// The lines of a block, kept while its points are mapped.
class TableBlock {
 public:
  struct Line {
    size_t offset, length;  // in text_, without the LF
    bool point, newline;
    size_t cut[6][2];  // the mapped fields' values, in line order
  };

  TableBlock(LineInput& in, Matrix3D m, bool f32Output) : in_(in), f32Output_(f32Output) {
    std::memcpy(m_, m, sizeof m_);
  }

  // Whether the block should go out now: its points fill a call, or its
  // lines hold a MiB (long lines: memory stays bounded).
  bool full() const { return points_ == kPointBlock || text_.size() >= kTextBlock; }
  bool empty() const { return lines_.empty(); }
  bool doubles() const { return doubles_; }

  // A line that goes out as it came.
  void keep(const char* line, size_t length, bool newline) {
    lines_.push_back(Line{text_.size(), length, false, newline, {}});
    text_.insert(text_.end(), line, line + length);
  }

  void add(const TableReader& reader, const char* line, size_t length, bool newline,
           const float* xyz) {
    Line l{text_.size(), length, true, newline, {}};
    const int mapped = reader.mappedCount();
    if (order_.empty()) {
      // The columns are the same on every line: their order once.
      for (int k = 0; k < mapped; k++) order_.push_back(k);
      std::sort(order_.begin(), order_.end(),
                [&](int a, int b) { return reader.column(a) < reader.column(b); });
    }
    for (int i = 0; i < mapped; i++) {
      l.cut[i][0] = reader.field(order_[i]).valueBegin;
      l.cut[i][1] = reader.field(order_[i]).valueEnd;
    }
    lines_.push_back(l);
    text_.insert(text_.end(), line, line + length);
    normals_ = mapped == 6;
    for (int k = 0; k < 3; k++) {
      floats_[3 * points_ + k] = xyz[k];
      doublesIn_[3 * points_ + k] = std::isinf(xyz[k]) ? xyz[k] : reader.xyz()[k];
      if (normals_) normalsIn_[3 * points_ + k] = matrix3DRealFromDouble(reader.normal()[k]);
    }
    points_++;
  }

  // From this point on the input's points are doubles, mapped from `origin`.
  void useDoubles(const double origin[3]) {
    doubles_ = true;
    std::memcpy(origin_, origin, sizeof origin_);
  }

  // Maps the points and writes every line; false after reporting.
  bool flush() {
    char message[MATRIX3D_MESSAGE_SIZE];
    if (points_ > 0) {
      if (doubles_) {
        if (matrix3DMultiplyPointsFromOriginChecked(m_, origin_, doublesIn_, doublesIn_, points_,
                                                    message, sizeof message) != 0) {
          libraryRefused(in_.name(), message);
          return false;
        }
      } else if (!mapInPlace(in_, m_, floats_, points_)) {
        return false;
      }
      if (normals_ && matrix3DMultiplyNormalsChecked(m_, normalsIn_, normalsIn_, points_, message,
                                                     sizeof message) != 0) {
        libraryRefused(in_.name(), message);
        return false;
      }
      in_.countPoints(points_);
    }
    bool ok = f32Output_ ? writeF32Points(floats_, points_) : writeLines();
    lines_.clear();
    text_.clear();
    points_ = 0;
    return ok;
  }

 private:
  // The k-th image of point n (0-2 x y z, 3-5 the normal), as text in out,
  // from *start (past the padding, unless padded).
  size_t image(char* out, size_t n, int k, bool padded, const char** start) {
    size_t length;
    if (k >= 3)
      length = static_cast<size_t>(appendNumber(out, normalsIn_[3 * n + k - 3]) - out);
    else if (doubles_)
      length = matrix3DDoubleText(out, doublesIn_[3 * n + k]);
    else
      length = static_cast<size_t>(appendNumber(out, floats_[3 * n + k]) - out);
    size_t b = 0;
    if (!padded) {
      while (b < length && out[b] == ' ') b++;
      while (length > b && out[length - 1] == ' ') length--;
    }
    *start = out + b;
    return length - b;
  }

  bool writeLines() {
    const bool fixed = fixedOutput();
    char number[MATRIX3D_DOUBLE_TEXT_SIZE];
    size_t n = 0;
    for (const Line& l : lines_) {
      const char* const text = text_.data() + l.offset;
      if (!l.point) {
        if (!fixed && (!emit(text, l.length) || (l.newline && !emit("\n", 1)))) return false;
        continue;
      }
      const int mapped = normals_ ? 6 : 3;
      if (fixed) {
        // Today's columns: the images alone, x y z then the normal.
        for (int k = 0; k < mapped; k++) {
          const char* start;
          const size_t length = image(number, n, k, true, &start);
          if (!emit(start, length)) return false;
        }
        if (!emit("\n", 1)) return false;
      } else {
        size_t at = 0;
        for (int i = 0; i < mapped; i++) {
          if (!emit(text + at, l.cut[i][0] - at)) return false;
          const char* start;
          const size_t length = image(number, n, order_[i], false, &start);
          if (!emit(start, length)) return false;
          at = l.cut[i][1];
        }
        if (!emit(text + at, l.length - at) || (l.newline && !emit("\n", 1))) return false;
      }
      n++;
    }
    return true;
  }

  LineInput& in_;
  Matrix3D m_;
  bool f32Output_;
  std::vector<char> text_;
  std::vector<Line> lines_;
  std::vector<int> order_;
  size_t points_ = 0;
  bool normals_ = false, doubles_ = false;
  double origin_[3] = {0, 0, 0};
  float floats_[3 * kPointBlock];
  float normalsIn_[3 * kPointBlock];
  double doublesIn_[3 * kPointBlock];
};

bool flushOutBlock() {
  const bool ok = gUsed == 0 || writeOut(gOut, gUsed);
  gUsed = 0;
  return ok;
}

}  // namespace

bool mapInPlace(const LineInput& in, Matrix3D m, float* xyz, size_t count) {
  char message[MATRIX3D_MESSAGE_SIZE];
  if (matrix3DMultiplyPointsChecked(m, xyz, xyz, count, message, sizeof message) == 0) return true;
  libraryRefused(in.name(), message);
  return false;
}

bool writeTextPoints(const float* xyz, size_t count) {
  const bool fixed = fixedOutput();
  for (size_t n = 0; n < count; n++) {
    char* text = gOut + gUsed;
    for (int k = 0; k < 3; k++) {
      // "x y z", one blank between (or, --fixed, today's columns).
      char* const start = text;
      text = appendNumber(text, xyz[3 * n + k]);
      if (!fixed) text = start + trimmed(start, static_cast<size_t>(text - start));
      if (!fixed && k < 2) *text++ = ' ';
    }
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

bool flushTextPoints() { return flushOutBlock(); }

bool applyToPoints(LineInput& in, Matrix3D m, bool f32Output, const ApplyOptions& options) {
  static TableBlock* block = nullptr;  // large: made once, for every input
  delete block;
  block = new TableBlock(in, m, f32Output);
  TableReader reader(options.columns);
  RangeWarnings ranges(in.name());
  auto flush = [&]() { return block->flush() && flushOutBlock(); };
  bool ok = true;
  char* line;
  size_t length;
  for (;;) {
    // Before waiting for more input, the images so far go out: a pipe or a
    // terminal that feeds points one at a time gets each answer at once.
    if (!in.lineReady() && (!block->empty() || gUsed > 0)) {
      ok = flush() && flushOut();
      if (!ok) break;
    }
    if (!in.next(&line, &length)) break;
    const bool newline = in.endedWithNewline();
    const TableReader::Kind kind = reader.read(line, length, in.lineCount());
    if (kind == TableReader::Kind::kKept) {
      block->keep(line, length, newline);
      if (block->full() && !block->flush()) {
        ok = false;
        break;
      }
      continue;
    }
    if (kind == TableReader::Kind::kBad) {
      // The images of the lines before it go out first.
      ok = false;
      if (!flush()) break;
      ranges.finish();
      fail(kExitFailure, "%s: line %ld%s", in.name().c_str(), in.lineCount(),
           reader.fault().c_str());
      break;
    }
    if (!reader.floatHolds() && !block->doubles() && !f32Output) {
      // A number that a float cannot hold to its digits: the input's points
      // are doubles from here on, the earlier ones mapped as they were.
      if (!flush()) {
        ok = false;
        break;
      }
      double origin[3];
      if (options.hasOrigin)
        std::memcpy(origin, options.origin, sizeof origin);
      else
        matrix3DPointsOrigin(reader.xyz(), 1, origin);
      block->useDoubles(origin);
    }
    float point[3];
    for (int k = 0; k < 3; k++) point[k] = matrix3DRealFromDouble(reader.xyz()[k]);
    if (mayBeLost(point)) {
      // The images before the first warning go out first.
      if (!ranges.any() && !flush()) {
        ok = false;
        break;
      }
      for (int k = 0; k < 3; k++) {
        if (!std::isinf(point[k]) && point[k] != 0) continue;
        const TableField& f = reader.field(k);
        ranges.check(in.lineCount(), reader.column(k) + 1,
                     std::string(line + f.valueBegin, f.valueEnd - f.valueBegin), point[k]);
      }
    }
    block->add(reader, line, length, newline, point);
    if (block->full() && !block->flush()) {
      ok = false;
      break;
    }
  }
  // The images of the lines before a bad one are written all the same.
  const bool written = ok ? flush() : true;
  ranges.finish();
  if (ok && written && in.failed()) {
    fail(kExitFailure, "%s: line %ld: cannot read: %s", in.name().c_str(), in.lineCount() + 1,
         in.failure().c_str());
    ok = false;
  }
  return ok && written;
}
