// The string module: line input and number fields.
#include <cmath>
#include <string>

#include "StringModule.h"
#include "bits.h"
#include "streams.h"

namespace {

std::string repeatTo(const std::string& unit, size_t length) {
  std::string s;
  while (s.size() < length) s += unit;
  s.resize(length);
  return s;
}

struct LineCase {
  const char* name;
  std::string firstLine;  // written followed by "\nnext\n"
  std::string expected;   // what the first call returns
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class GetFromFile : public ::testing::TestWithParam<LineCase> {};

TEST_P(GetFromFile, ReadsOneLineAndNeverTheNextOne) {
  const LineCase& lc = GetParam();
  FILE* stream = streamWith(lc.firstLine + "\nnext\n");
  std::rewind(stream);
  char s[STRING_LINE_CAPACITY + 1];
  s[STRING_LINE_CAPACITY] = 'G';  // guard byte past the buffer
  ASSERT_NE(stringGetFromFile(s, "", stream, stdout, 1), nullptr);
  EXPECT_EQ(std::string(s), lc.expected);
  EXPECT_EQ(s[STRING_LINE_CAPACITY], 'G');
  ASSERT_NE(stringGetFromFile(s, "", stream, stdout, 1), nullptr);
  EXPECT_STREQ(s, "next");
  EXPECT_EQ(stringGetFromFile(s, "", stream, stdout, 1), nullptr);
  std::fclose(stream);
}

// "12 " repeated: a cut inside "12" drops that field whole.
const std::string k1023 = repeatTo("12 ", 1022) + "5";  // ends "...12 125"
const std::string k400Digits = std::string(400, '9') + " 1";
INSTANTIATE_TEST_SUITE_P(
    Lines, GetFromFile,
    ::testing::Values(LineCase{"empty", "", ""}, LineCase{"crlf", "1 2 3\r", "1 2 3"},
                      LineCase{"inner_cr_kept", "1\r2", "1\r2"},
                      LineCase{"nul_byte",
                               std::string("1 2\0"
                                           "3",
                                           5),
                               "1 2\x7f"
                               "3"},
                      LineCase{"fits_1022", repeatTo("12 ", 1022), repeatTo("12 ", 1022)},
                      LineCase{"fits_1023", k1023, k1023},
                      // 1024 bytes, cut before a blank: every kept field is whole.
                      LineCase{"over_by_one_at_a_break", k1023 + " ", k1023},
                      // Cut inside a number: back to the last blank, "125" is dropped.
                      LineCase{"over_by_one_in_a_field", k1023 + "7", repeatTo("12 ", 1020)},
                      LineCase{"no_break_at_all", std::string(5000, '9'), ""},
                      LineCase{"100000_bytes", repeatTo("1,", 100000), repeatTo("1,", 1023)}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(GetFromFile, LastLineWithoutNewlineIsALineAndAPromptGoesOut) {
  FILE* in = streamWith("last");
  std::rewind(in);
  FILE* out = streamWith("");
  char s[STRING_LINE_CAPACITY];
  ASSERT_NE(stringGetFromFile(s, "prompt> ", in, out, 0), nullptr);
  EXPECT_STREQ(s, "last");
  EXPECT_EQ(streamContent(out), "prompt> ");
  std::fclose(in);
  std::fclose(out);
}

struct FieldCase {
  const char* s;
  long n;
  const char* separators;
  double expected;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << "field " << c.n; }

class NthRealData : public ::testing::TestWithParam<FieldCase> {};

TEST_P(NthRealData, ReadsTheField) {
  const FieldCase& fc = GetParam();
  const double value = stringGetNthRealData(fc.s, fc.n, fc.separators);
  if (std::isnan(fc.expected)) {
    EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(std::signbit(value), std::signbit(fc.expected));
  } else {
    EXPECT_EQ(value, fc.expected);
    EXPECT_EQ(std::signbit(value), std::signbit(fc.expected));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, NthRealData,
    ::testing::Values(FieldCase{"   1.000000        2.5 ", 2, " \t,", 2.5},
                      FieldCase{",,1,,2,,3", 3, " \t,", 3.0}, FieldCase{"1 2 -0.0", 3, " ", -0.0},
                      FieldCase{" 1.5 ; 2.5 ", 2, ";", 2.5},  // blanks inside a field
                      FieldCase{"0.1", 1, " ", 0.1}, FieldCase{"1e400 x", 1, " ", HUGE_VAL},
                      FieldCase{"-1e400", 1, " ", -HUGE_VAL}, FieldCase{"-nan", 1, " ", -NAN},
                      FieldCase{"nan(123)", 1, " ", NAN}, FieldCase{"0x1.8p1", 1, " ", 3.0},
                      FieldCase{k400Digits.c_str(), 1, " ", HUGE_VAL},
                      FieldCase{k400Digits.c_str(), 2, " ", 1.0}));

struct BadFieldCase {
  const char* name;
  const char* s;
  long n;
  const char* line;
};
void PrintTo(const BadFieldCase& c, std::ostream* os) { *os << c.name; }

class NthRealDataDeathTest : public ::testing::TestWithParam<BadFieldCase> {};

TEST_P(NthRealDataDeathTest, NamesTheFieldAndExits) {
  const BadFieldCase& bc = GetParam();
  EXPECT_EXIT(stringGetNthRealData(bc.s, bc.n, " \t,"), ::testing::ExitedWithCode(1),
              ::testing::Eq(std::string(bc.line)));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, NthRealDataDeathTest,
    ::testing::Values(
        BadFieldCase{"missing", "1 2", 3, "Field 3 is missing: in stringGetNthRealData\n"},
        BadFieldCase{"empty_line", "", 1, "Field 1 is missing: in stringGetNthRealData\n"},
        BadFieldCase{"only_separators", " ,\t, ", 1,
                     "Field 1 is missing: in stringGetNthRealData\n"},
        BadFieldCase{"field_zero", "1 2 3", 0, "Field 0 is missing: in stringGetNthRealData\n"},
        BadFieldCase{"word", "abc", 1, "Field 1 is not a number: in stringGetNthRealData\n"},
        BadFieldCase{"suffix", "1 1.5x", 2, "Field 2 is not a number: in stringGetNthRealData\n"},
        BadFieldCase{"two_signs", "--1", 1, "Field 1 is not a number: in stringGetNthRealData\n"},
        BadFieldCase{"ends_inside_a_number", "1 2 1e", 3,
                     "Field 3 is not a number: in stringGetNthRealData\n"},
        BadFieldCase{"binary", "\x01\xff\x7f", 1,
                     "Field 1 is not a number: in stringGetNthRealData\n"}),
    [](const ::testing::TestParamInfo<BadFieldCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
