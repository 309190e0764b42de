// Fuzzes the writer and the reader together: any 16 floats are written as
// the C library's "%15.6f " writes them and read back rounded to six decimals;
// written by the lossless writer, they read back bit for bit (a NaN as a NaN
// of its sign).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Matrix3D.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(Matrix3D)) return 0;
  Matrix3D m, back;
  std::memcpy(m, data, sizeof m);
  std::string expected;
  char field[64];
  for (int i = 0; i < 4; i++) {
    for (int k = 0; k < 3; k++) {
      const float value = i < 3 ? m[k][i] : m[3][k];
      // C libraries differ on the sign of a NaN (msvcrt drops it); the
      // writer always prints it, as glibc does.
      if (std::isnan(value))
        std::snprintf(field, sizeof field, "%15s ", std::signbit(value) ? "-nan" : "nan");
      else
        std::snprintf(field, sizeof field, "%15.6f ", toDouble(value));
      expected += field;
    }
    if (i < 3) expected += '\n';
  }
  FILE* stream = std::tmpfile();
  if (stream == nullptr) return 0;
  matrix3DFileWrite(stream, m);
  std::fflush(stream);
  std::string written(static_cast<size_t>(std::ftell(stream)), '\0');
  std::rewind(stream);
  require(std::fread(&written[0], 1, written.size(), stream) == written.size(), "short read");
  require(written == expected, "writer differs from fprintf");
  matrix3DFileRead(stream, back);
  std::fclose(stream);
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 3; c++) {
      std::snprintf(field, sizeof field, "%.6f", toDouble(m[r][c]));
      // musl's strtod reads -nan as a positive NaN: the sign is the value's.
      const float expected =
          std::isnan(m[r][c]) ? std::copysign(NAN, m[r][c]) : toFloat(std::strtod(field, nullptr));
      requireSameFloat(back[r][c], expected, "read back");
    }
  stream = std::tmpfile();
  if (stream == nullptr) return 0;
  matrix3DFileWriteExact(stream, m);
  matrix3DFileRead(stream, back);
  std::fclose(stream);
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 3; c++)
      requireSameFloat(back[r][c], std::isnan(m[r][c]) ? std::copysign(NAN, m[r][c]) : m[r][c],
                       "read back from the lossless writer");
  return 0;
}
