// The matrix file reader: where it starts, round trips, and the
// floating-point mode. The table of files is in file_read_cases_test.cpp.
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "arch_facts.h"
#include "bits.h"
#include "streams.h"

using namespace std::string_literals;

namespace {

// Reads `content` from a stream left at `position`.
void readFrom(const std::string& content, Matrix3D m, long position = -1) {
  FILE* stream = streamWith(content);
  std::fseek(stream, position < 0 ? 0 : position, position < 0 ? SEEK_END : SEEK_SET);
  matrix3DFileRead(stream, m);
  std::fclose(stream);
}

// The matrix whose file lists `values` (line by line, three per line).
void matrixOfFile(Matrix3D m, const float values[12]) {
  matrix3DInit(m);
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) m[k][i] = values[3 * i + k];
  for (int k = 0; k < 3; k++) m[3][k] = values[9 + k];
}

TEST(FileRead, StartsAtTheBeginningWhereverTheStreamIs) {
  Matrix3D m, expected;
  const float values[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  matrixOfFile(expected, values);
  readFrom("1 2 3\n4 5 6\n7 8 9\n10 11 12", m, 8);
  EXPECT_MATRIX_BITS(m, expected);
}

// The same NaN bits on every platform, though RISC-V and WebAssembly narrow
// a double NaN to a positive NaN of their own: the sign and quiet bit kept,
// the top of a payload (nan(0x...) reads one where the C library does).
TEST(FileRead, NaNIsTheSameBitsEverywhere) {
  const float plus = floatFromBits(0x7fc00000u), minus = floatFromBits(0xffc00000u);
  const float values[12] = {plus, minus, plus, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  Matrix3D m, expected;
  matrixOfFile(expected, values);
  readFrom("nan -nan +nan\n0 1 0\n0 0 1\n0 0 0", m);
  EXPECT_MATRIX_BITS(m, expected);
}

TEST(FileRead, OverwrittenLongerFileStillReads) {
  // The writer leaves the old tail on the fourth line; its fourth field on is ignored.
  FILE* stream = streamWith(std::string(300, '7'));
  Matrix3D m, back;
  matrix3DTranslationSet(m, 1, 2, 3, 1);
  matrix3DFileWrite(stream, m);
  matrix3DFileRead(stream, back);
  std::fclose(stream);
  EXPECT_MATRIX_BITS(back, m);
}

TEST(FileRead, RoundTripGivesElementsRoundedToSixDecimals) {
  std::mt19937 random(20261222);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_int_distribution<int> scale(-8, 8);
  for (int trial = 0; trial < 200; trial++) {
    Matrix3D m, back, expected;
    for (int r = 0; r < 4; r++)
      for (int c = 0; c < 4; c++) m[r][c] = std::ldexp(unit(random), 3 * scale(random));
    FILE* stream = streamWith("");
    matrix3DFileWrite(stream, m);
    matrix3DFileRead(stream, back);
    std::fclose(stream);
    matrix3DInit(expected);
    for (int r = 0; r < 4; r++)
      for (int c = 0; c < 3; c++) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f", static_cast<double>(m[r][c]));
        expected[r][c] = static_cast<float>(std::strtod(text, nullptr));
      }
    ASSERT_MATRIX_BITS(back, expected) << "trial " << trial;
  }
}

// The reader rounds to nearest and keeps denormals whatever floating-point
// mode the program runs in, and gives the program its mode back.
TEST(FileRead, RoundsToNearestInAnyFloatingPointMode) {
  const std::string file = "0.1 1e-45 -0.1\n0 1 0\n0 0 1\n0 0 0";
  Matrix3D expected, m;
  readFrom(file, expected);
  ASSERT_EQ(floatBits(expected[1][0]), 1u);  // the smallest denormal

  const int rounding = std::fegetround();
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    if (std::fegetround() != mode) GTEST_SKIP() << "one rounding mode only (WebAssembly)";
    readFrom(file, m);
    EXPECT_EQ(std::fegetround(), mode);
    std::fesetround(rounding);
    EXPECT_MATRIX_BITS(m, expected) << "rounding mode " << mode;
  }
  if (!kHasControlRegister) return;
  // Flush-to-zero (and on x86 denormals-are-zero), as -ffast-math sets, and
  // on ARM default-NaN mode, which would lose the sign of a NaN read.
  const uint64_t nonDefault = kControlFlush | kControlDefaultNaN;
  const std::string withNaN = "0.1 1e-45 -nan\n0 1 0\n0 0 1\n0 0 0";
  Matrix3D expectedNaN;
  readFrom(withNaN, expectedNaN);
  const uint64_t control = readControl();
  writeControl(control | nonDefault);
  readFrom(withNaN, m);
  const uint64_t after = readControl();
  writeControl(control);
  EXPECT_EQ(after, control | nonDefault);
  EXPECT_MATRIX_BITS(m, expectedNaN);
}

}  // namespace
