// The four-line matrix text file: writer, reader and format description.
//
// Numbers are written by the library's own "%15.6f " formatter
// (matrix3DRealText.h): the bytes do not depend on the locale or on the C
// library (glibc and macOS differ on the sign of NaN).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Matrix3D.h"
#include "StringModule.h"
#include "matrix3DExact.h"
#include "matrix3DFailure.h"
#include "matrix3DFileLines.h"
#include "matrix3DFpEnv.h"
#include "matrix3DRealFromDouble.h"
#include "matrix3DRealText.h"
#include "matrix3DRealTextExact.h"

namespace {

// Where the twelve numbers of the file go: position p (line p / 3, field
// p % 3) holds H(row, column), stored in Matrix[column][row]. The three
// lines of the linear part are the rows of A; the fourth is the
// translation, column 3.
struct FileElement {
  unsigned char column, row;
};
const FileElement kFileElements[12] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1},
                                       {0, 2}, {1, 2}, {2, 2}, {3, 0}, {3, 1}, {3, 2}};

// Writes a whole string literal, without its terminator.
template <size_t N>
void writeLine(FILE* fpt, const char (&line)[N]) {
  std::fwrite(line, 1, N - 1, fpt);
}

// Reads the four lines; numbers are parsed and rounded to nearest. A file
// of too few lines is wrong, a read error is reported with the system's
// reason, and a field that is missing or not a number ends the process in
// stringGetNthRealData, with a message that names it: the two calls of the
// string module that the reader relies on, so that a program may bring a
// string module of its own.
void readLines(FILE* fpt, Matrix3D Matrix) {
  matrix3DInit(Matrix);
  std::fseek(fpt, 0L, SEEK_SET);
  // The error indicator is the caller's (say, of a write that failed before
  // on a stream for update): it is left as it is, not cleared.
  const bool errorBefore = std::ferror(fpt) != 0;
  double values[4][3];
  M3dFileFault fault;
  const int status = m3dReadFileLines(
      fpt, 4, values, errorBefore,
      [](const char* s, long n, double* value) {
        *value = stringGetNthRealData(s, n, STRING_SEPARATORS);
        return STRING_FIELD_OK;
      },
      &fault);
  if (status == kM3dFileReadError)
    m3dFail("Matrix File cannot be read: %s\n", std::strerror(fault.error));
  if (status != kM3dFileRead) m3dFail("Matrix File is Wrong!!\n");
  for (int p = 0; p < 12; p++) {
    const FileElement& e = kFileElements[p];
    Matrix[e.column][e.row] = m3dRealFromDouble(values[p / 3][p % 3]);
  }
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
    const FileElement& e = kFileElements[p];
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
    const FileElement& e = kFileElements[p];
    out = m3dAppendRealExact(out, Matrix[e.column][e.row], [](const char* field) {
      return m3dRealFromDouble(stringGetNthRealData(field, 1, STRING_SEPARATORS));
    });
    if (p % 3 == 2 && p < 11) *out++ = '\n';
  }
  std::fseek(fpt, 0L, SEEK_SET);
  std::fwrite(text, 1, static_cast<size_t>(out - text), fpt);
}

extern "C" void matrix3DFileRead(FILE* fpt, Matrix3D Matrix) {
  // Decimal to double and double to float round to nearest and keep
  // subnormals whatever mode the program runs in.
  const m3dDefaultFpEnv defaultEnvironment;
  readLines(fpt, Matrix);
}
