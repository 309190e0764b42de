// The four-line matrix text file: writer, reader and format description.
//
// Numbers are written by the library's own "%15.6f " formatter
// (text/real_fixed.h): the bytes do not depend on the locale or on the C
// library (glibc and macOS differ on the sign of NaN).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Matrix3D.h"
#include "StringModule.h"
#include "errors/refusal.h"
#include "fp/default_env.h"
#include "fp/exact.h"
#include "text/file_reader.h"
#include "text/real_as_read.h"
#include "text/real_fixed.h"

namespace {

// Writes a whole string literal, without its terminator.
template <size_t N>
void writeLine(FILE* fpt, const char (&line)[N]) {
  std::fwrite(line, 1, N - 1, fpt);
}

}  // namespace

extern "C" void matrix3DFileFormat(FILE* fpt) {
  writeLine(fpt, ">>> Matrix3D File Format y = Ax + b<<<\n");
  writeLine(fpt, "a11 a21 a31 : Rotation Array : y=Ax\n");
  writeLine(fpt, "a12 a22 a32 \n");
  writeLine(fpt, "a13 a23 a33 \n");
  writeLine(fpt, "b1  b2  b3  : Translation Array : y = x + b\n");
}

extern "C" void matrix3DFileWrite(FILE* fpt, Matrix3D Matrix) {
  // Three rotation rows and the translation; no newline after the last.
  char text[12 * M3D_REAL_TEXT_MAX + 3];
  char* out = text;
  for (int p = 0; p < 12; p++) {
    const M3dFileElement& e = kM3dFileElements[p];
    out = m3dAppendReal(out, Matrix[e.column][e.row]);
    if (p % 3 == 2 && p < 11) *out++ = '\n';
  }
  std::fseek(fpt, 0L, SEEK_SET);
  std::fwrite(text, 1, static_cast<size_t>(out - text), fpt);
}

extern "C" void matrix3DFileWriteExact(FILE* fpt, Matrix3D Matrix) {
  // As matrix3DFileWrite, but each number that six decimals do not give
  // back gets the fewest more that do, as this library's reader reads them
  // (in the environment it reads in).
  const m3dDefaultFpEnv defaultEnvironment;
  char text[12 * M3D_REAL_TEXT_EXACT_MAX + 3];
  char* out = text;
  for (int p = 0; p < 12; p++) {
    const M3dFileElement& e = kM3dFileElements[p];
    out = m3dAppendRealAsRead(out, Matrix[e.column][e.row]);
    if (p % 3 == 2 && p < 11) *out++ = '\n';
  }
  std::fseek(fpt, 0L, SEEK_SET);
  std::fwrite(text, 1, static_cast<size_t>(out - text), fpt);
}

extern "C" void matrix3DFileRead(FILE* fpt, Matrix3D Matrix) {
  // Decimal to double and double to float round to nearest and keep
  // subnormals whatever mode the program runs in.
  const m3dDefaultFpEnv defaultEnvironment;
  // A field that is missing or not a number ends the process in
  // stringGetNthRealData, with a message that names it: with
  // stringGetFromFile, the only calls of the string module that this reader
  // relies on, so that a program may bring a string module of its own.
  M3dFileFault fault;
  const int status = m3dReadMatrixFile(
      fpt, Matrix,
      [](const char* s, long n, double* value) {
        *value = stringGetNthRealData(s, n, STRING_SEPARATORS);
        return STRING_FIELD_OK;
      },
      &fault);
  if (status != kM3dFileRead) {
    char message[512];
    m3dFileFaultMessage(message, sizeof message, status, fault);
    m3dRefuse(m3dExiting(), "%s", message);
  }
}
