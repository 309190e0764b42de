// The 4x4 text of other tools: H row by row, 16 numbers, the last row
// 0 0 0 1 (PDAL's filters.transformation, Open3D, CloudCompare, numpy's
// savetxt), read and written beside the four-line matrix file.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Matrix3D.h"
#include "StringModule.h"
#include "fp/default_env.h"
#include "fp/exact.h"
#include "text/real_as_read.h"
#include "text/real_from_double.h"

namespace {

const int kCount = 16;

// How much of a field a message shows.
const size_t kShown = 32;

// One line of message, cut to size as the matrix file reader cuts its own.
M3D_PRINTF(3, 4) int refuse(char* message, size_t size, const char* format, ...) {
  if (size > 0) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, size, format, args);
    va_end(args);
  }
  return 1;
}

// The text of field n of s (fields as the string module splits them), cut
// to what a message shows.
void fieldText(const char* s, long n, char (&text)[kShown]) {
  for (long k = 1;; k++) {
    s += std::strspn(s, STRING_SEPARATORS);
    const size_t length = std::strcspn(s, STRING_SEPARATORS);
    if (k == n) {
      const size_t shown = length < kShown ? length : kShown - 1;
      std::memcpy(text, s, shown);
      text[shown] = '\0';
      return;
    }
    s += length;
  }
}

// H(row, column) from the number at position p (row p / 4, column p % 4).
float& element(Matrix3D m, int p) { return m[p % 4][p / 4]; }

}  // namespace

extern "C" int matrix3DHomogeneousReadChecked(FILE* fpt, Matrix3D Matrix, char* message,
                                              size_t size) {
  // Decimal to double and double to float round to nearest, as the matrix
  // file reader rounds, whatever mode the program runs in.
  const m3dDefaultFpEnv defaultEnvironment;
  if (size > 0) message[0] = '\0';
  std::fseek(fpt, 0L, SEEK_SET);
  // The error indicator is the caller's, as for the matrix file reader.
  const bool errorBefore = std::ferror(fpt) != 0;
  double h[kCount];
  char lastRow[4][kShown];  // the last row's fields as written, for the message
  int count = 0;
  // Line by line through the string module, as the matrix file is read: a
  // line cut at its buffer or holding a NUL byte gives no number by mistake,
  // and an interrupted read is retried.
  char s[STRING_LINE_CAPACITY];
  for (long line = 1;; line++) {
    errno = 0;
    if (stringGetFromFile(s, "", fpt, stdout, 1) == nullptr) {
      const int error = errno;
      if (errorBefore ? error != 0 : std::ferror(fpt) != 0) {
        if (size > 0)
          std::snprintf(message, size, "Matrix File cannot be read: %s", std::strerror(error));
        return 2;
      }
      break;
    }
    // A UTF-8 byte order mark, as Windows editors save one, is not text.
    const char* text = line == 1 && std::strncmp(s, "\xef\xbb\xbf", 3) == 0 ? s + 3 : s;
    for (long n = 1;; n++) {
      double value;
      const int found = stringParseNthRealData(text, n, STRING_SEPARATORS, &value);
      if (found == STRING_FIELD_MISSING) break;
      if (found != STRING_FIELD_OK)
        return refuse(message, size, "line %ld, field %ld is not a number", line, n);
      if (count == kCount)
        return refuse(message, size, "line %ld: more than 16 numbers (a 4x4 matrix, row by row)",
                      line);
      if (count >= 12) fieldText(text, n, lastRow[count - 12]);
      h[count++] = value;
    }
  }
  if (count != kCount) {
    return refuse(message, size, "has %d number%s, needs 16 (a 4x4 matrix, row by row)", count,
                  count == 1 ? "" : "s");
  }
  if (!(h[12] == 0 && h[13] == 0 && h[14] == 0 && h[15] == 1)) {
    return refuse(message, size,
                  "the last row is %s %s %s %s, not 0 0 0 1: not an affine transform", lastRow[0],
                  lastRow[1], lastRow[2], lastRow[3]);
  }
  for (int p = 0; p < kCount; p++) element(Matrix, p) = m3dRealFromDouble(h[p]);
  return 0;
}

extern "C" void matrix3DHomogeneousWrite(FILE* fpt, Matrix3D Matrix) {
  // Each number as the lossless matrix file writer writes it, read back as
  // the reader reads it (in the environment it reads in).
  const m3dDefaultFpEnv defaultEnvironment;
  char text[kCount * M3D_REAL_TEXT_EXACT_MAX + 4];
  char* out = text;
  for (int p = 0; p < kCount; p++) {
    out = m3dAppendRealAsRead(out, element(Matrix, p));
    if (p % 4 == 3) *out++ = '\n';
  }
  std::fseek(fpt, 0L, SEEK_SET);
  std::fwrite(text, 1, static_cast<size_t>(out - text), fpt);
}
