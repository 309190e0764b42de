// The four-line matrix text file: writer, reader and format description.
//
// Numbers are written as printf's "%15.6f " would write them in the C
// locale, but formatted here: the bytes do not depend on the locale or on
// the C library (glibc and macOS differ on the sign of NaN).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Matrix3D.h"
#include "StringModule.h"
#include "matrix3DExact.h"
#include "matrix3DFpEnv.h"

namespace {

// Longest "%15.6f " field of a float: sign, 39 digits, point, 6 digits, space.
const int kMaxField = 48;

__extension__ typedef unsigned __int128 u128;

// Writes the decimal digits of v ending just before `end`; returns the start.
char* digitsBackwards(char* end, u128 v) {
  do {
    *--end = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  } while (v != 0);
  return end;
}

char* digitsBackwards(char* end, uint64_t v) {
  do {
    *--end = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  } while (v != 0);
  return end;
}

// Appends x as "%15.6f " prints it (x widened to double is exact): the
// value rounded to 6 decimals, ties to even, right-aligned in 15 columns.
char* appendReal(char* out, float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  const uint32_t fraction = bits & 0x7fffff;

  char text[kMaxField];
  char* const end = text + sizeof text;
  char* start;
  if (biased == 0xff) {
    start = end - 3;
    std::memcpy(start, fraction != 0 ? "nan" : "inf", 3);
  } else {
    // |x| = m * 2^e exactly.
    const uint64_t m = biased != 0 ? (fraction | 0x800000u) : fraction;
    const int e = biased != 0 ? biased - 150 : -149;
    if (e >= 0) {
      // An integer (up to 2^128): no fraction digits to round.
      start = end - 7;
      std::memcpy(start, ".000000", 7);
      start = digitsBackwards(start, static_cast<u128>(m) << e);
    } else {
      // Round m * 10^6 / 2^k to an integer, ties to even; m * 10^6 < 2^44.
      const int k = -e;
      const uint64_t scaled = m * 1000000u;
      uint64_t q = 0;
      if (k < 64) {
        q = scaled >> k;
        const uint64_t rest = scaled & ((uint64_t{1} << k) - 1);
        const uint64_t half = uint64_t{1} << (k - 1);
        if (rest > half || (rest == half && (q & 1) != 0)) q++;
      }
      char* point = end - 7;
      char* digit = digitsBackwards(end, q % 1000000u);
      while (digit > point + 1) *--digit = '0';
      *point = '.';
      start = digitsBackwards(point, q / 1000000u);
    }
  }
  if (negative) *--start = '-';
  const int length = static_cast<int>(end - start);
  for (int pad = length; pad < 15; pad++) *out++ = ' ';
  std::memcpy(out, start, static_cast<size_t>(length));
  out += length;
  *out++ = ' ';
  return out;
}

// Conversion of a read number to float, rounding to nearest. With IEEE
// floats every double lies between two floats (infinity included), so the
// conversion is defined: beyond the float range it gives +-inf.
static_assert(std::numeric_limits<float>::is_iec559, "IEEE single precision needed");
matrix3DParaTypeReal realFromDouble(double d) { return static_cast<matrix3DParaTypeReal>(d); }

[[noreturn]] void fileIsWrong() {
  std::fprintf(stderr, "Matrix File is Wrong!!\n");
  std::exit(1);
}

const char* const kSeparators = " \t,";

}  // namespace

// Writes a whole string literal, without its terminator.
template <size_t N>
static void writeLine(FILE* fpt, const char (&line)[N]) {
  std::fwrite(line, 1, N - 1, fpt);
}

extern "C" void matrix3DFileFormat(FILE* fpt) {
  writeLine(fpt, ">>> Matrix3D File Format y = Ax + b<<<\n");
  writeLine(fpt, "a11 a21 a31 : Rotation Array : y=Ax\n");
  writeLine(fpt, "a12 a22 a32 \n");
  writeLine(fpt, "a13 a23 a33 \n");
  writeLine(fpt, "b1  b2  b3  : Translation Array : y = x + b\n");
}

extern "C" void matrix3DFileWrite(FILE* fpt, Matrix3D Matrix) {
  // Three rotation rows and the translation; no newline after the last.
  char text[12 * kMaxField + 3];
  char* out = text;
  for (int i = 0; i < 3; i++) {
    for (int k = 0; k < 3; k++) out = appendReal(out, Matrix[k][i]);
    *out++ = '\n';
  }
  for (int k = 0; k < 3; k++) out = appendReal(out, Matrix[3][k]);
  std::fseek(fpt, 0L, SEEK_SET);
  std::fwrite(text, 1, static_cast<size_t>(out - text), fpt);
}

// Reads the four lines; numbers are parsed and rounded to nearest.
static void matrix3DFileReadLines(FILE* fpt, Matrix3D Matrix) {
  char s[1024];
  static_assert(sizeof s >= STRING_LINE_CAPACITY, "line buffer smaller than the string module's");
  matrix3DInit(Matrix);
  std::fseek(fpt, 0L, SEEK_SET);
  for (int i = 0; i < 3; i++) {
    if (stringGetFromFile(s, "", fpt, stdout, 1) == nullptr) fileIsWrong();
    for (long k = 1; k <= 3; k++) {
      Matrix[k - 1][i] = realFromDouble(stringGetNthRealData(s, k, kSeparators));
    }
  }
  if (stringGetFromFile(s, "", fpt, stdout, 1) == nullptr) fileIsWrong();
  for (long k = 1; k <= 3; k++) {
    Matrix[3][k - 1] = realFromDouble(stringGetNthRealData(s, k, kSeparators));
  }
}

extern "C" void matrix3DFileRead(FILE* fpt, Matrix3D Matrix) {
  // Decimal to double and double to float round to nearest and keep
  // subnormals whatever mode the program runs in.
  const m3dDefaultFpEnv defaultEnvironment;
  matrix3DFileReadLines(fpt, Matrix);
}
