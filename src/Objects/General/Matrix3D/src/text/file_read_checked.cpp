// The matrix file readers that return their fault instead of ending the
// process, for callers that must go on (a language binding, a server, the
// tool, which names the line at fault).
//
// A translation unit of its own: it parses fields with the string module's
// stringParseNthRealData, which a program that brings a string module of
// its own (stringGetFromFile and stringGetNthRealData alone) need not have
// unless it calls this reader.
#include <cstdio>
#include <cstring>

#include "Matrix3D.h"
#include "StringModule.h"
#include "fp/default_env.h"
#include "fp/exact.h"
#include "text/file_reader.h"

namespace {

// The checked readers: the matrix file into Matrix, or the fault's status
// and message with Matrix left as it was (the file is read into a matrix
// of its own). With refuseHomogeneous, a file whose four lines hold exactly
// four numbers each, 0 0 0 1 on the last (a 4x4 matrix H row by row), is
// refused with status 3; each line is watched as it is read.
int readChecked(FILE* fpt, Matrix3D Matrix, char* message, size_t size, bool refuseHomogeneous) {
  const m3dDefaultFpEnv defaultEnvironment;
  if (size > 0) message[0] = '\0';
  Matrix3D read;
  M3dFileFault fault;
  int line = 0;
  bool homogeneous = refuseHomogeneous;
  const int status = m3dReadMatrixFile(
      fpt, read,
      [&line, &homogeneous](const char* s, long n, double* value) {
        const int found = stringParseNthRealData(s, n, STRING_SEPARATORS, value);
        if (n == 1) line++;
        if (n == 3 && found == STRING_FIELD_OK && homogeneous) {
          double h[4], beyond;
          long failed;
          homogeneous =
              stringParseRealFields(s, 4, STRING_SEPARATORS, h, &failed) == STRING_FIELD_OK &&
              stringParseNthRealData(s, 5, STRING_SEPARATORS, &beyond) == STRING_FIELD_MISSING &&
              (line < 4 || (h[0] == 0 && h[1] == 0 && h[2] == 0 && h[3] == 1));
        }
        return found;
      },
      &fault);
  if (status == kM3dFileRead && homogeneous) {
    if (size > 0) {
      std::snprintf(message, size,
                    "Matrix File is a 4x4 matrix written row by row (four numbers a line, the "
                    "last 0 0 0 1), not a matrix file");
    }
    return 3;
  }
  if (status == kM3dFileRead) {
    matrix3DCopy(Matrix, read);
    return 0;
  }
  m3dFileFaultMessage(message, size, status, fault);
  return status == kM3dFileReadError ? 2 : 1;
}

}  // namespace

extern "C" int matrix3DFileReadChecked(FILE* fpt, Matrix3D Matrix, char* message, size_t size) {
  return readChecked(fpt, Matrix, message, size, false);
}

extern "C" int matrix3DFileReadStrictChecked(FILE* fpt, Matrix3D Matrix, char* message,
                                             size_t size) {
  return readChecked(fpt, Matrix, message, size, true);
}

extern "C" int matrix3DFileReadLinesChecked(FILE* fpt, int lines, float values[][3], int* line,
                                            char* message, size_t size) {
  const m3dDefaultFpEnv defaultEnvironment;
  if (size > 0) message[0] = '\0';
  if (line != nullptr) *line = 0;
  if (lines < 1 || lines > 4) {
    if (size > 0)
      std::snprintf(message, size, "Lines (%d) is not 1 to 4: in matrix3DFileReadLinesChecked",
                    lines);
    return 1;
  }
  // As m3dReadMatrixFile reads, but from where the stream stands.
  const bool errorBefore = std::ferror(fpt) != 0;
  double read[4][3];
  M3dFileFault fault;
  const int status = m3dReadFileLines(
      fpt, lines, read, errorBefore,
      [](const char* s, long n, double* value) {
        return stringParseNthRealData(s, n, STRING_SEPARATORS, value);
      },
      &fault);
  if (status == kM3dFileRead) {
    for (int i = 0; i < lines; i++)
      for (int k = 0; k < 3; k++) values[i][k] = m3dRealFromDouble(read[i][k]);
    return 0;
  }
  if (line != nullptr) *line = fault.line;
  if (size > 0) {
    if (status == kM3dFileReadError)
      std::snprintf(message, size, "Matrix File cannot be read: %s", std::strerror(fault.error));
    else if (status == kM3dFileShort)
      std::snprintf(message, size, "has %d line%s, needs %d", fault.line - 1,
                    fault.line == 2 ? "" : "s", lines);
    else
      std::snprintf(message, size, "line %d, field %ld %s", fault.line, fault.field,
                    fault.found == STRING_FIELD_MISSING ? "is missing" : "is not a number");
  }
  return status == kM3dFileReadError ? 2 : 1;
}
