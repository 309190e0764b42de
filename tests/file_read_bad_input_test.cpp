// Hostile and odd files: each reads to the stated matrix, or ends the process
// with exit status 1 and one line on standard error. Never a crash or a
// silent 0.
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "bits.h"
#include "streams.h"

using namespace std::string_literals;

namespace {

// Begins with the newline that ends a case's own first line. The 1 in its first row is the value
// the test looks for in m[1][1].
const std::string kRest = "\n0 1 0\n0 0 1\n0 0 0";  // lines 2 to 4 of most cases

// A case uses either error or firstLine. Where error is set, firstLine is left as {} and not
// looked at.
struct BadInputCase {
  const char* name;
  std::string content;
  const char* error;   // the line on standard error, or null: reads
  float firstLine[3];  // when it reads: Matrix[0..2][0]
};
void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

// Fills up with spaces to exactly length bytes. The start must not be longer than that, or the
// unsigned subtraction wraps. With padded("1 2", 1021) + "375", the digits are bytes 1022 to 1024,
// so a cut after 1023 bytes leaves "37", which must be reported and not taken for the number.
std::string padded(const std::string& start, size_t length) {
  return start + std::string(length - start.size(), ' ');
}

// googletest runs suites whose name ends in DeathTest before the others.
class FileReadBadInputDeathTest : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(FileReadBadInputDeathTest, ReadsOrReportsOneLine) {
  const BadInputCase& bc = GetParam();
  // Matrix3D is an array type, so the parameter is a pointer and the lambda fills the caller's
  // matrix.
  auto read = [&bc](Matrix3D m) {
    FILE* stream = streamWith(bc.content);
    matrix3DFileRead(stream, m);
    std::fclose(stream);
  };
  if (bc.error != nullptr) {
    // The read ends the process, so it runs in a child. Eq compares the whole of standard error,
    // so a second line or a missing newline fails too.
    EXPECT_EXIT(
        {
          Matrix3D m;
          read(m);
        },
        ::testing::ExitedWithCode(1), ::testing::Eq(std::string(bc.error)));
    return;
  }
  Matrix3D m;
  read(m);
  // Field k + 1 of the first line lands in m[k][0]: the column of the file is the first index.
  for (int k = 0; k < 3; k++) {
    const float expected = bc.firstLine[k];
    EXPECT_TRUE(sameNumber(m[k][0], expected))
        << "field " << k + 1 << " is " << describeFloat(m[k][0]) << ", expected "
        << describeFloat(expected);
  }
  EXPECT_FLOAT_BITS(m[1][1], 1.0f);  // the next line was not shifted
  // This element is not in the file and m was not initialised, so the reader itself must set it.
  EXPECT_FLOAT_BITS(m[3][3], 1.0f);
}

const char kField1NaN[] = "Field 1 is not a number: in stringGetNthRealData\n";
const char kField3NaN[] = "Field 3 is not a number: in stringGetNthRealData\n";

// The s suffix keeps the bytes after a NUL. Two literals are split because "\05" would be one
// octal escape and "\x921" one hexadecimal escape. A comma separates fields, so "0,5 1 2" gives 0,
// 5 and 1, and the fourth is ignored. The smallest denormal is about 1.4e-45: 8e-46 is above half
// of it and rounds up, 1e-46 rounds to zero and keeps its sign.
INSTANTIATE_TEST_SUITE_P(
    Files, FileReadBadInputDeathTest,
    ::testing::Values(
        BadInputCase{"binary_junk", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe"s, kField1NaN, {}},
        BadInputCase{"nul_inside_a_number",
                     "1 2 3\0"
                     "5"s +
                         kRest,
                     kField3NaN,
                     {}},
        BadInputCase{"nul_after_the_fields", "1 2 3 \0junk"s + kRest, nullptr, {1, 2, 3}},
        BadInputCase{"line_of_1023", padded("1 2 3", 1023) + kRest, nullptr, {1, 2, 3}},
        BadInputCase{"line_of_1024", padded("1 2 3", 1024) + kRest, nullptr, {1, 2, 3}},
        BadInputCase{"line_of_1025", padded("1 2 3", 1025) + kRest, nullptr, {1, 2, 3}},
        BadInputCase{"line_of_100000", padded("1 2 3", 100000) + kRest, nullptr, {1, 2, 3}},
        BadInputCase{"number_across_the_limit",
                     padded("1 2", 1021) + "375" + kRest,
                     "Field 3 is not a number: in stringGetNthRealData\n",
                     {}},
        BadInputCase{"ends_inside_a_number", "1 0 0\n0 1 0\n0 0 1\n1 2 3e+", kField3NaN, {}},
        BadInputCase{"ends_after_a_sign", "1 0 -", kField3NaN, {}},
        BadInputCase{"only_separators",
                     " \t,, \t" + kRest,
                     "Field 1 is missing: in stringGetNthRealData\n",
                     {}},
        BadInputCase{"400_digit_integer",
                     "1" + std::string(399, '0') + " 0 0" + kRest,
                     nullptr,
                     {kInf, 0.0f, 0.0f}},
        BadInputCase{"400_digit_fractions",
                     "0." + std::string(399, '0') + "1 1." + std::string(398, '0') + "1 2" + kRest,
                     nullptr,
                     {0.0f, 1.0f, 2.0f}},
        BadInputCase{
            "huge_exponents", "1e99999 -1e99999 1e-99999" + kRest, nullptr, {kInf, -kInf, 0.0f}},
        BadInputCase{"signed_specials", "-nan +inf -0" + kRest, nullptr, {-kNaN, kInf, -0.0f}},
        BadInputCase{"hexadecimal",
                     "0x1p-149 0x1.fffffep127 0X10" + kRest,
                     nullptr,
                     {floatFromBits(1), FLT_MAX, 16.0f}},
        BadInputCase{"below_the_smallest_denormal",
                     "1e-46 8e-46 -1e-46" + kRest,
                     nullptr,
                     {0.0f, floatFromBits(1), -0.0f}},
        BadInputCase{"comma_decimal", "0,5 1 2" + kRest, nullptr, {0.0f, 5.0f, 1.0f}},
        BadInputCase{"thousands_separator", "1'000 2 3" + kRest, kField1NaN, {}},
        BadInputCase{"utf8_minus_sign",
                     "\xe2\x88\x92"
                     "1 2 3" +
                         kRest,
                     kField1NaN,
                     {}}),
    [](const ::testing::TestParamInfo<BadInputCase>& info) {
      // The name becomes part of the test's name, so it must be unique and hold only letters,
      // digits and underscores.
      return std::string(info.param.name);
    });

}  // namespace
