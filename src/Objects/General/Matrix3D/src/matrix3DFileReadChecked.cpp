// The matrix file reader that returns its fault instead of ending the
// process, for callers that must go on (a language binding, a server).
//
// A translation unit of its own: it parses fields with the string module's
// stringParseNthRealData, which a program that brings a string module of
// its own (stringGetFromFile and stringGetNthRealData alone) need not have
// unless it calls this reader.
#include <cstdio>

#include "Matrix3D.h"
#include "StringModule.h"
#include "matrix3DExact.h"
#include "matrix3DFileReader.h"
#include "matrix3DFpEnv.h"

extern "C" int matrix3DFileReadChecked(FILE* fpt, Matrix3D Matrix, char* message, size_t size) {
  const m3dDefaultFpEnv defaultEnvironment;
  if (size > 0) message[0] = '\0';
  // Read into a matrix of its own: a bad file leaves the caller's as it was.
  Matrix3D read;
  M3dFileFault fault;
  const int status = m3dReadMatrixFile(
      fpt, read,
      [](const char* s, long n, double* value) {
        return stringParseNthRealData(s, n, STRING_SEPARATORS, value);
      },
      &fault);
  if (status == kM3dFileRead) {
    matrix3DCopy(Matrix, read);
    return 0;
  }
  m3dFileFaultMessage(message, size, status, fault);
  return status == kM3dFileReadError ? 2 : 1;
}

extern "C" int matrix3DFileReadStrictChecked(FILE* fpt, Matrix3D Matrix, char* message,
                                             size_t size) {
  const m3dDefaultFpEnv defaultEnvironment;
  if (size > 0) message[0] = '\0';
  Matrix3D read;
  M3dFileFault fault;
  // Read as the checked reader reads, watching each line as it goes: a 4x4
  // matrix row by row has exactly four numbers on each of the four lines,
  // and 0 0 0 1 on the last.
  int line = 0;
  bool homogeneous = true;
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
