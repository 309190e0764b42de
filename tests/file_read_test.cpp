// The matrix file reader.
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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

struct ReadCase {
  const char* name;
  std::string content;
  float values[12];
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class FileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FileRead, ReadsTheStatedMatrix) {
  const ReadCase& rc = GetParam();
  Matrix3D m, expected;
  matrixSequence(m);  // every element is overwritten, the fourth column too
  matrixOfFile(expected, rc.values);
  readFrom(rc.content, m);
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) {
      // NaN: the sign matters, the payload does not.
      EXPECT_TRUE(sameNumber(m[r][c], expected[r][c]))
          << "[" << r << "][" << c << "] is " << describeFloat(m[r][c]) << ", expected "
          << describeFloat(expected[r][c]);
    }
}

const std::string kPadding(100000, ' ');

INSTANTIATE_TEST_SUITE_P(
    Files, FileRead,
    ::testing::Values(ReadCase{"spaces",
                               "1 2 3\n4 5 6\n7 8 9\n10 11 12",
                               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                      ReadCase{"final_newline",
                               "1 2 3\n4 5 6\n7 8 9\n10 11 12\n",
                               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                      ReadCase{"crlf",
                               "1 2 3\r\n4 5 6\r\n7 8 9\r\n10 11 12\r\n",
                               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                      ReadCase{"commas",
                               "1,0,0\n0,1,0\n0,0,1\n1.5,2.5,3.5",
                               {1, 0, 0, 0, 1, 0, 0, 0, 1, 1.5f, 2.5f, 3.5f}},
                      ReadCase{"tabs",
                               "1\t0\t0\n0\t1\t0\n0\t0\t1\n-1\t-2\t-3",
                               {1, 0, 0, 0, 1, 0, 0, 0, 1, -1, -2, -3}},
                      ReadCase{"mixed_runs",
                               " ,\t1 ,, 2\t\t3,\n4 5 6\n7 8 9\n10 11 12",
                               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                      ReadCase{"extra_field_and_line",
                               "1 2 3 99\n4 5 6 junk\n7 8 9\n10 11 12 13\nfifth line\n",
                               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                      // A 100 000-byte line is one line: the next lines are not shifted.
                      ReadCase{"long_line",
                               "1 2 3" + kPadding + "4 5 6\n4 5 6\n7 8 9\n10 11 12",
                               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                      // Rounding to nearest float, through double.
                      // Halfway between FLT_MAX and 2^128 rounds (to even) to infinity.
                      ReadCase{"conversion",
                               "1e40 -1e40 -1e-50\n0.1 1e-45 3.4028235e38\n"
                               "3.4028235677973366e38 -3.4028235677973366e38 -3.4028235e38\n0 0 0",
                               {kInf, -kInf, -0.0f, 0.1f, floatFromBits(1), FLT_MAX, kInf, -kInf,
                                -FLT_MAX, 0, 0, 0}},
                      ReadCase{"beyond_double",
                               "1e99999 -1e99999 1e-99999\n0 0 0\n0 0 0\n0 0 0",
                               {kInf, -kInf, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                      ReadCase{"non_finite",
                               "inf -inf +inf\nnan -nan +nan\nINF NaN -Infinity\n0 0 0",
                               {kInf, -kInf, kInf, kNaN, -kNaN, kNaN, kInf, kNaN, -kInf, 0, 0, 0}},
                      ReadCase{"hexadecimal",
                               "0x1p3 -0x1.8p1 0x10\n0 0 0\n0 0 0\n0 0 0",
                               {8, -3, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(FileRead, StartsAtTheBeginningWhereverTheStreamIs) {
  Matrix3D m, expected;
  const float values[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  matrixOfFile(expected, values);
  readFrom("1 2 3\n4 5 6\n7 8 9\n10 11 12", m, 8);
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
    ASSERT_PRED_FORMAT2(matrixBitsEqual, back, expected) << "trial " << trial;
  }
}

struct BadFileCase {
  const char* name;
  std::string content;
  const char* line;
};
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class FileReadDeathTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(FileReadDeathTest, ReportsOneLineAndExits) {
  const BadFileCase& bc = GetParam();
  EXPECT_EXIT(
      {
        Matrix3D m;
        readFrom(bc.content, m);
      },
      ::testing::ExitedWithCode(1), ::testing::Eq(std::string(bc.line)));
}

const char kWrong[] = "Matrix File is Wrong!!\n";
// A third field that runs over the 1023 bytes a line can hold.
const std::string kCutField = "1 2" + std::string(1018, ' ') + "3.25\n4 5 6\n7 8 9\n10 11 12";

INSTANTIATE_TEST_SUITE_P(
    Files, FileReadDeathTest,
    ::testing::Values(BadFileCase{"empty", "", kWrong},
                      BadFileCase{"three_lines", "1 0 0\n0 1 0\n0 0 1\n", kWrong},
                      BadFileCase{"two_lines", "1 0 0\n0 1 0", kWrong},
                      BadFileCase{"word", "1 abc 0\n0 1 0\n0 0 1\n0 0 0",
                                  "Field 2 is not a number: in stringGetNthRealData\n"},
                      BadFileCase{"trailing_junk", "1 0 1.5x\n0 1 0\n0 0 1\n0 0 0",
                                  "Field 3 is not a number: in stringGetNthRealData\n"},
                      BadFileCase{"empty_line", "1 0 0\n\n0 0 1\n0 0 0",
                                  "Field 1 is missing: in stringGetNthRealData\n"},
                      BadFileCase{"short_line", "1 0 0\n0 1 0\n0 0 1\n5 6",
                                  "Field 3 is missing: in stringGetNthRealData\n"},
                      BadFileCase{"nul_in_number",
                                  "1 0 0\n0 1 0\n0 0 1\n5 6 7\0"
                                  "8"s,
                                  "Field 3 is not a number: in stringGetNthRealData\n"},
                      BadFileCase{"field_cut_by_line_limit", kCutField,
                                  "Field 3 is not a number: in stringGetNthRealData\n"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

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
    readFrom(file, m);
    EXPECT_EQ(std::fegetround(), mode);
    std::fesetround(rounding);
    EXPECT_MATRIX_BITS(m, expected) << "rounding mode " << mode;
  }
#if defined(__SSE__)
  const unsigned int csr = _mm_getcsr();
  _mm_setcsr(csr | 0x8040u);  // flush-to-zero and denormals-are-zero, as -ffast-math sets
  readFrom(file, m);
  const unsigned int after = _mm_getcsr();
  _mm_setcsr(csr);
  EXPECT_EQ(after, csr | 0x8040u);
  EXPECT_MATRIX_BITS(m, expected);
#endif
}

TEST(FileWrite, BytesDoNotDependOnTheRoundingMode) {
  Matrix3D m;
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) m[r][c] = 1.0f / (3 + 4 * r + c);
  const std::string nearest = writtenText(m);
  const int rounding = std::fegetround();
  std::fesetround(FE_UPWARD);
  const std::string upward = writtenText(m);
  std::fesetround(rounding);
  EXPECT_EQ(upward, nearest);
}

}  // namespace
