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
