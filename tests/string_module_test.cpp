// The string module: line input and number fields.
#include <cfenv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "StringModule.h"
#include "bits.h"
#include "cases.h"
#include "streams.h"
#include "stringRealNumber.h"

namespace {

// Appends whole units until the text has at least length bytes, then cuts it to exactly length, so
// the last unit may be partial: "12 " to 1022 bytes makes 341 copies, 1023 bytes, and loses its
// final blank. An empty unit with a nonzero length would loop forever.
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

// Three calls on one stream give the line under test, the line after it, then null at the end. The
// second call shows that an overlong line is consumed up to its newline: leftover bytes would come
// back in place of "next".
TEST_P(GetFromFile, ReadsOneLineAndNeverTheNextOne) {
  const LineCase& lc = GetParam();
  FILE* stream = streamWith(lc.firstLine + "\nnext\n");
  std::rewind(stream);
  char s[STRING_LINE_CAPACITY + 1];
  s[STRING_LINE_CAPACITY] = 'G';  // guard byte past the buffer
  ASSERT_NE(stringGetFromFile(s, "", stream, stdout, 1), nullptr);
  EXPECT_EQ(std::string(s), lc.expected);
  // Still the guard value, so even a line that fills the buffer kept its terminator within
  // STRING_LINE_CAPACITY bytes.
  EXPECT_EQ(s[STRING_LINE_CAPACITY], 'G');
  ASSERT_NE(stringGetFromFile(s, "", stream, stdout, 1), nullptr);
  EXPECT_STREQ(s, "next");
  EXPECT_EQ(stringGetFromFile(s, "", stream, stdout, 1), nullptr);
  std::fclose(stream);
}

// "12 " repeated, 1023 bytes: "...12 125". A line longer than that is cut,
// its 1023rd byte marked 0x7F, whether the cut falls in a field or not.
const std::string k1023 = repeatTo("12 ", 1022) + "5";
// The mark replaces the last kept byte, so the length stays 1023. The final field here becomes 12
// followed by 0x7F, which is not a number, so a cut field cannot pass for a shorter one.
const std::string kCut = k1023.substr(0, 1022) + "\x7f";
// Nearly 1e400, past the largest double (about 1.8e308), so field 1 reads as infinity, and field 2
// must still be found behind it. FieldCase keeps only the c_str() pointer, so this string has to
// outlive the cases.
const std::string k400Digits = std::string(400, '9') + " 1";
// The nul_byte text needs its explicit length 5, or the string would end at the NUL. Its literals
// are split because "\03" would be one octal escape and "\x7f3" one hexadecimal escape.
INSTANTIATE_TEST_SUITE_P(
    Lines, GetFromFile,
    ::testing::Values(
        LineCase{"empty", "", ""}, LineCase{"crlf", "1 2 3\r", "1 2 3"},
        LineCase{"inner_cr_kept", "1\r2", "1\r2"},
        LineCase{"nul_byte",
                 std::string("1 2\0"
                             "3",
                             5),
                 "1 2\x7f"
                 "3"},
        LineCase{"fits_1022", repeatTo("12 ", 1022), repeatTo("12 ", 1022)},
        LineCase{"fits_1023", k1023, k1023}, LineCase{"over_by_one_at_a_break", k1023 + " ", kCut},
        LineCase{"over_by_one_in_a_field", k1023 + "7", kCut},
        // CR LF after a full buffer is a line end, as LF is.
        LineCase{"crlf_after_1023", k1023 + "\r", k1023},
        // A CR past the buffer that no LF follows is content: too long.
        LineCase{"cr_then_more_after_1023", k1023 + "\r5", kCut},
        LineCase{"no_break_at_all", std::string(5000, '9'), std::string(1022, '9') + "\x7f"},
        LineCase{"100000_bytes", repeatTo("1,", 100000), repeatTo("1,", 1022) + "\x7f"}),
    ByCaseName());

// The end of the stream ends a line as a newline does, and the prompt goes to the given output
// stream, not into the line.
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

// Field n counts from 1, and each character of separators is a separator by itself.
struct FieldCase {
  const char* s;
  long n;
  const char* separators;
  double expected;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << "field " << c.n; }

class NthRealData : public ::testing::TestWithParam<FieldCase> {};

// NaN equals nothing, itself included, so it is checked by class and sign. The sign is compared
// for the other values too, because -0.0 == 0.0 would hide a lost minus.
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

// Leading separators are skipped and a run of them counts as one, so field 3 of ",,1,,2,,3" is 3.
// With "e" as separator "+1e5" ends after "+1" and gives 1, not 100000; with "p", "0x10p1" gives
// 16, not 32.
INSTANTIATE_TEST_SUITE_P(
    Fields, NthRealData,
    ::testing::Values(FieldCase{"   1.000000        2.5 ", 2, " \t,", 2.5},
                      FieldCase{",,1,,2,,3", 3, " \t,", 3.0}, FieldCase{"1 2 -0.0", 3, " ", -0.0},
                      FieldCase{" 1.5 ; 2.5 ", 2, ";", 2.5},  // blanks inside a field
                      FieldCase{"0.1", 1, " ", 0.1}, FieldCase{"1e400 x", 1, " ", HUGE_VAL},
                      FieldCase{"-1e400", 1, " ", -HUGE_VAL}, FieldCase{"-nan", 1, " ", -NAN},
                      FieldCase{"nan(123)", 1, " ", NAN}, FieldCase{"0x1.8p1", 1, " ", 3.0},
                      FieldCase{k400Digits.c_str(), 1, " ", HUGE_VAL},
                      // A separator that could go on as a number ends it all the same.
                      FieldCase{"+1e5", 1, "e", 1.0}, FieldCase{"0x10p1", 1, "p", 16.0},
                      FieldCase{k400Digits.c_str(), 2, " ", 1.0}));

struct BadFieldCase {
  const char* name;
  const char* s;
  long n;
  const char* line;
};
void PrintTo(const BadFieldCase& c, std::ostream* os) { *os << c.name; }

class NthRealDataDeathTest : public ::testing::TestWithParam<BadFieldCase> {};

// Eq compares the whole message, so extra output fails the case as a wrong field number does.
TEST_P(NthRealDataDeathTest, NamesTheFieldAndExits) {
  const BadFieldCase& bc = GetParam();
  M3D_EXPECT_EXIT(stringGetNthRealData(bc.s, bc.n, " \t,"), ::testing::ExitedWithCode(1),
                  ::testing::Eq(std::string(bc.line)));
}

// A field must be a number to its last character: "1e" and "1.5x" are refused, not read as 1 and
// 1.5. Field 0 counts as missing, since numbering starts at 1.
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
    ByCaseName());

struct FieldsCase {
  const char* s;
  long count;
  int found;
  long failedField;            // when not found
  std::vector<double> values;  // stored before the failing field
};
void PrintTo(const FieldsCase& c, std::ostream* os) { *os << '"' << c.s << '"'; }

class RealFields : public ::testing::TestWithParam<FieldsCase> {};

// Checks the parse of a whole line, then repeats it one field at a time, so the two functions
// cannot drift apart in status or value.
TEST_P(RealFields, ReadsTheFieldsOrNamesTheFirstThatFails) {
  const FieldsCase& fc = GetParam();
  // Room for four values, so no case may ask for a count above 4.
  double values[4] = {-1, -1, -1, -1};
  long failed = -1;
  EXPECT_EQ(stringParseRealFields(fc.s, fc.count, STRING_SEPARATORS, values, &failed), fc.found);
  if (fc.found != STRING_FIELD_OK) {
    EXPECT_EQ(failed, fc.failedField);
  }
  for (size_t k = 0; k < fc.values.size(); k++) EXPECT_EQ(values[k], fc.values[k]) << k;
  // Field by field, the same as the parse of one field.
  for (long k = 1; k <= fc.count; k++) {
    double one = 0;
    const int found = stringParseNthRealData(fc.s, k, STRING_SEPARATORS, &one);
    // Nothing is stored from the failing field on, so the comparison ends here.
    if (fc.found != STRING_FIELD_OK && k == fc.failedField) {
      EXPECT_EQ(found, fc.found);
      break;
    }
    EXPECT_EQ(found, STRING_FIELD_OK);
    EXPECT_EQ(one, values[k - 1]);
  }
}

// Text after the last requested field is not examined: "junk" behind three good fields is
// accepted, while "4x" fails once four are asked for.
INSTANTIATE_TEST_SUITE_P(
    Lines, RealFields,
    ::testing::Values(FieldsCase{"1 2 3", 3, STRING_FIELD_OK, 0, {1, 2, 3}},
                      FieldsCase{" ,\t1,,2\t\t-3e2 junk", 3, STRING_FIELD_OK, 0, {1, 2, -300}},
                      FieldsCase{"1 2", 3, STRING_FIELD_MISSING, 3, {1, 2}},
                      FieldsCase{"", 3, STRING_FIELD_MISSING, 1, {}},
                      FieldsCase{"1 x 3", 3, STRING_FIELD_NOT_A_NUMBER, 2, {1}},
                      FieldsCase{"1 2 3 4", 4, STRING_FIELD_OK, 0, {1, 2, 3, 4}},
                      FieldsCase{"1 2 3", 4, STRING_FIELD_MISSING, 4, {1, 2, 3}},
                      FieldsCase{"1 2 3 4x", 4, STRING_FIELD_NOT_A_NUMBER, 4, {1, 2, 3}}));

// Decimal texts of every kind fast_float takes: short and long mantissas,
// exponents to both ends of the double range and past them, and the cases
// next to a rounding boundary.
std::vector<std::string> decimalTexts() {
  // 9007199254740993 is 2^53 + 1, a tie that goes to the even 2^53. The two 2.47e-324 texts lie
  // either side of half the smallest subnormal, giving zero and that subnormal.
  // 1.7976931348623158e308 still rounds to the largest double, and ...159e308 overflows. The 400
  // zeros and e400 cancel to 0.1.
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "000.000",
                                    ".5",
                                    "5.",
                                    "0.1",
                                    "-0.3",
                                    "1e23",
                                    "9007199254740993",
                                    "2.2250738585072011e-308",
                                    "2.2250738585072014e-308",
                                    "4.9406564584124654e-324",
                                    "2.4703282292062327e-324",
                                    "2.4703282292062328e-324",
                                    "1.7976931348623157e308",
                                    "1.7976931348623158e308",
                                    "1.7976931348623159e308",
                                    "1e400",
                                    "-1e-400",
                                    "123456789012345678901234567890",
                                    std::string(800, '7') + ".5e-700",
                                    "0." + std::string(400, '0') + "1e400",
                                    "16777217.000000001",
                                    "3.4028235677973366e38"};
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 200000; i++) {
    // No leading plus is made: the fast path refuses one, and the comparison requires it to read
    // every text.
    std::string text = (random() % 2) ? "-" : "";
    // About one text in fifty has up to 700 digits, the others up to 20.
    const int digits = 1 + static_cast<int>(random() % ((random() % 50) == 0 ? 700 : 20));
    // Ranges from -1 to digits. 0 puts the point first, as in ".5"; digits is never reached by the
    // loop, so it also means no point.
    const int point = static_cast<int>(random() % (digits + 2)) - 1;  // -1: none
    for (int d = 0; d < digits; d++) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 2) {
      text += (random() % 2) ? 'e' : 'E';
      const int sign = static_cast<int>(random() % 3);
      if (sign > 0) text += sign == 1 ? '-' : '+';
      // Exponents up to 339 in either direction pass both ends of the double range, near 1e308 and
      // 5e-324.
      text += std::to_string(random() % 340);
    }
    texts.push_back(text);
  }
  return texts;
}

TEST(RealFromText, FastFloatAndStrtodGiveTheSameDouble) {
  double probe;
  if (!stringRealFromTextFast("1", std::strchr("1", '\0'), &probe))
    GTEST_SKIP() << "built without fast_float: strtod_l reads every number";
  for (const std::string& text : decimalTexts()) {
    const char* first = text.c_str();
    const char* last = first + text.size();
    double fast = 0, c = 0;
    // Overflow and underflow count as read: 1e400 must succeed on both paths.
    ASSERT_TRUE(stringRealFromTextFast(first, last, &fast)) << text;
    ASSERT_TRUE(stringRealFromTextC(first, last, &c)) << text;
    // Bits, not values, so that -1e-400 has to give -0.0 on both paths.
    ASSERT_EQ(doubleBits(fast), doubleBits(c)) << text;
  }
}

// The combined reader must match the strtod path in what it refuses as well as in what it reads.
// The list mixes numbers in other forms, such as "+1.5" and "inf", with texts that are no number,
// such as "1.5x".
TEST(RealFromText, WhatFastFloatDoesNotTakeGoesToStrtod) {
  for (const char* text : {"+1.5", "0x1.8p1", "inf", "-Infinity", "nan", "-nan(123)", "1e", "1.5x",
                           "e5", " 1", "--1", ""}) {
    const char* last = text + std::strlen(text);
    double fast = 0, either = 0, c = 0;
    EXPECT_FALSE(stringRealFromTextFast(text, last, &fast)) << text;
    const bool read = stringRealFromText(text, last, &either);
    EXPECT_EQ(read, stringRealFromTextC(text, last, &c)) << text;
    if (read) {
      EXPECT_EQ(doubleBits(either), doubleBits(c)) << text;
    }
  }
}

// The expected values are set before the mode changes. Texts without a plus can take the fast
// path; a leading plus sends the same kind of number to strtod, which may follow the current
// rounding mode.
TEST(RealFromText, BothPathsRoundToNearestInAnyRoundingMode) {
  const double nearest[] = {0.1, 0.1, -0.1, 1.0 / 3};
  // The last text lies just below the double nearest 1/3, so rounding down or toward zero would
  // give the double beneath it.
  const char* const texts[] = {"0.1", "+0.1", "-0.1", "+0.333333333333333314829616256247"};
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    double read[4];
    std::fesetround(mode);
    for (int i = 0; i < 4; i++) read[i] = stringGetNthRealData(texts[i], 1, " ");
    // The mode is state of the thread and outlasts the test, so it is restored before anything is
    // compared or printed.
    std::fesetround(FE_TONEAREST);
    for (int i = 0; i < 4; i++)
      EXPECT_EQ(doubleBits(read[i]), doubleBits(nearest[i])) << texts[i] << ", mode " << mode;
  }
}

}  // namespace
