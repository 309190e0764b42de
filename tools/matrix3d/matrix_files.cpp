// Reading matrix and rotation files with clear messages, and writing results.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "StringModule.h"
#include "tool.h"

namespace {

const char* const kSeparators = " \t,";

// Checks that `path` holds `lines` lines of three numbers each, as the
// library's reader takes them, and reports the first fault. On success
// `values` holds the numbers, line by line.
FILE* openChecked(const char* path, int lines, double values[][3]) {
  const bool standardInput = std::strcmp(path, "-") == 0;
  FILE* in = standardInput ? stdin : std::fopen(path, "r");
  if (standardInput) path = "standard input";
  if (in == nullptr) {
    fail(kExitFailure, "cannot open %s: %s", printable(path), std::strerror(errno));
    return nullptr;
  }
  // The library's reader starts again from the beginning, which a pipe
  // cannot: its lines are read into a temporary file first.
  if (standardInput || std::fseek(in, 0, SEEK_SET) != 0) {
    FILE* copy = copyOfLines(in, lines);
    const int error = errno;
    if (!standardInput) std::fclose(in);
    if (copy == nullptr) {
      fail(kExitFailure, "cannot read %s: %s", printable(path), std::strerror(error));
      return nullptr;
    }
    in = copy;
  }
  char s[STRING_LINE_CAPACITY];
  for (int line = 0; line < lines; line++) {
    if (stringGetFromFile(s, "", in, stdout, 1) == nullptr) {
      if (std::ferror(in))
        fail(kExitFailure, "cannot read %s: %s", printable(path), std::strerror(errno));
      else
        fail(kExitFailure, "%s: has %d lines, needs %d", printable(path), line, lines);
      std::fclose(in);
      return nullptr;
    }
    for (long k = 1; k <= 3; k++) {
      const int found = stringParseNthRealData(s, k, kSeparators, &values[line][k - 1]);
      if (found != STRING_FIELD_OK) {
        fail(kExitFailure, "%s: line %d, field %ld %s", printable(path), line + 1, k,
             found == STRING_FIELD_MISSING ? "is missing" : "is not a number");
        std::fclose(in);
        return nullptr;
      }
    }
  }
  return in;
}

}  // namespace

bool loadMatrix(const char* path, Matrix3D m) {
  double values[4][3];
  FILE* in = openChecked(path, 4, values);
  if (in == nullptr) return false;
  matrix3DFileRead(in, m);  // starts again from the beginning
  std::fclose(in);
  return true;
}

bool loadRotation(const char* path, float rows[3][3]) {
  double values[3][3];
  FILE* in = openChecked(path, 3, values);
  if (in == nullptr) return false;
  std::fclose(in);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) rows[i][j] = toReal(values[i][j]);
  return true;
}

void writeMatrix(Matrix3D m) {
  matrix3DFileWrite(stdout, m);
  // The format ends without a newline; a terminal gets one for the prompt.
  if (isatty(fileno(stdout))) std::fputc('\n', stdout);
}
