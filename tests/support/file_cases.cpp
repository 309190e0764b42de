#include "file_cases.h"

#include <cfloat>

#include "bits.h"

using namespace std::string_literals;

namespace {

const std::string kRest = "\n0 1 0\n0 0 1\n0 0 0";  // lines 2 to 4 of many files
const char kWrong[] = "Matrix File is Wrong!!\n";
const char kField1NaN[] = "Field 1 is not a number: in stringGetNthRealData\n";
const char kField2NaN[] = "Field 2 is not a number: in stringGetNthRealData\n";
const char kField3NaN[] = "Field 3 is not a number: in stringGetNthRealData\n";
const char kField1Missing[] = "Field 1 is missing: in stringGetNthRealData\n";
const char kField3Missing[] = "Field 3 is missing: in stringGetNthRealData\n";
// A third field that runs over the 1023 bytes a line can hold.
const std::string kCutField = "1 2" + std::string(1018, ' ') + "3.25\n4 5 6\n7 8 9\n10 11 12";

std::string padded(const std::string& start, size_t length) {
  return start + std::string(length - start.size(), ' ');
}

// A file that reads to 1, 2, ..., 12, line by line.
FileCase counting(const char* name, const std::string& content) {
  return {name, content, nullptr, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
}
// A file of this first line and kRest, which reads to a, b, c and the
// identity's rotation rows.
FileCase firstLine(const char* name, const std::string& line, float a, float b, float c) {
  return {name, line + kRest, nullptr, {a, b, c, 0, 1, 0, 0, 0, 1, 0, 0, 0}};
}
// A file the reader refuses with `error`.
FileCase refused(const char* name, const std::string& content, const char* error) {
  return {name, content, error, {}};
}

// A first line of 1023 bytes (all that is read of a line) and longer, to
// 100 000: one line all the same, whose numbers are read and after which
// the next lines are not shifted.
std::vector<FileCase> lineLengthCases() {
  struct Length {
    const char* name;
    size_t bytes;
  };
  std::vector<FileCase> cases;
  for (const Length& l : {Length{"line_of_1023", 1023}, Length{"line_of_1024", 1024},
                          Length{"line_of_1025", 1025}, Length{"line_of_100000", 100000}})
    cases.push_back(counting(l.name, padded("1 2 3", l.bytes) + "\n4 5 6\n7 8 9\n10 11 12"));
  return cases;
}

std::vector<FileCase> allFileCases() {
  std::vector<FileCase> cases = {
      counting("spaces", "1 2 3\n4 5 6\n7 8 9\n10 11 12"),
      counting("final_newline", "1 2 3\n4 5 6\n7 8 9\n10 11 12\n"),
      counting("crlf", "1 2 3\r\n4 5 6\r\n7 8 9\r\n10 11 12\r\n"),
      FileCase{"commas",
               "1,0,0\n0,1,0\n0,0,1\n1.5,2.5,3.5",
               nullptr,
               {1, 0, 0, 0, 1, 0, 0, 0, 1, 1.5f, 2.5f, 3.5f}},
      FileCase{"tabs",
               "1\t0\t0\n0\t1\t0\n0\t0\t1\n-1\t-2\t-3",
               nullptr,
               {1, 0, 0, 0, 1, 0, 0, 0, 1, -1, -2, -3}},
      counting("mixed_runs", " ,\t1 ,, 2\t\t3,\n4 5 6\n7 8 9\n10 11 12"),
      counting("extra_field_and_line", "1 2 3 99\n4 5 6 junk\n7 8 9\n10 11 12 13\nfifth line\n"),
      // Rounding to nearest float, through double.
      // Halfway between FLT_MAX and 2^128 rounds (to even) to infinity.
      FileCase{
          "conversion",
          "1e40 -1e40 -1e-50\n0.1 1e-45 3.4028235e38\n"
          "3.4028235677973366e38 -3.4028235677973366e38 -3.4028235e38\n0 0 0",
          nullptr,
          {kInf, -kInf, -0.0f, 0.1f, floatFromBits(1), FLT_MAX, kInf, -kInf, -FLT_MAX, 0, 0, 0}},
      // Exponents beyond double's range: infinities and zero.
      firstLine("beyond_double", "1e99999 -1e99999 1e-99999", kInf, -kInf, 0.0f),
      FileCase{"non_finite",
               "inf -inf +inf\nnan -nan +nan\nINF NaN -Infinity\n0 0 0",
               nullptr,
               {kInf, -kInf, kInf, kNaN, -kNaN, kNaN, kInf, kNaN, -kInf, 0, 0, 0}},
      FileCase{"hexadecimal",
               "0x1p3 -0x1.8p1 0x10\n0 0 0\n0 0 0\n0 0 0",
               nullptr,
               {8, -3, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      refused("empty", "", kWrong),
      refused("three_lines", "1 0 0\n0 1 0\n0 0 1\n", kWrong),
      refused("two_lines", "1 0 0\n0 1 0", kWrong),
      refused("word", "1 abc 0\n0 1 0\n0 0 1\n0 0 0", kField2NaN),
      refused("trailing_junk", "1 0 1.5x\n0 1 0\n0 0 1\n0 0 0", kField3NaN),
      refused("empty_line", "1 0 0\n\n0 0 1\n0 0 0", kField1Missing),
      refused("short_line", "1 0 0\n0 1 0\n0 0 1\n5 6", kField3Missing),
      refused("field_cut_by_line_limit", kCutField, kField3NaN),
      // A NUL byte: glued to a number, the number is not one; after the
      // fields, it is not read.
      refused("binary_junk", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe"s, kField1NaN),
      refused("nul_inside_a_number",
              "1 2 3\0"
              "5"s +
                  kRest,
              kField3NaN),
      firstLine("nul_after_the_fields", "1 2 3 \0junk"s, 1, 2, 3),
      refused("number_across_the_limit", padded("1 2", 1021) + "375" + kRest, kField3NaN),
      refused("ends_inside_a_number", "1 0 0\n0 1 0\n0 0 1\n1 2 3e+", kField3NaN),
      refused("ends_after_a_sign", "1 0 -", kField3NaN),
      refused("only_separators", " \t,, \t" + kRest, kField1Missing),
      firstLine("400_digit_integer", "1" + std::string(399, '0') + " 0 0", kInf, 0.0f, 0.0f),
      firstLine("400_digit_fractions",
                "0." + std::string(399, '0') + "1 1." + std::string(398, '0') + "1 2", 0.0f, 1.0f,
                2.0f),
      firstLine("signed_specials", "-nan +inf -0", -kNaN, kInf, -0.0f),
      firstLine("hexadecimal_extremes", "0x1p-149 0x1.fffffep127 0X10", floatFromBits(1), FLT_MAX,
                16.0f),
      firstLine("below_the_smallest_denormal", "1e-46 8e-46 -1e-46", 0.0f, floatFromBits(1), -0.0f),
      firstLine("comma_decimal", "0,5 1 2", 0.0f, 5.0f, 1.0f),
      // A UTF-8 byte order mark before the first line (Windows editors save
      // one) is not part of the numbers; anywhere else it is no number.
      counting("byte_order_mark",
               "\xef\xbb\xbf"
               "1 2 3\r\n4 5 6\r\n7 8 9\r\n10 11 12"),
      firstLine("byte_order_mark_and_blanks",
                "\xef\xbb\xbf"
                " \t1 2 3",
                1, 2, 3),
      refused("byte_order_mark_on_line_2",
              "1 0 0\n\xef\xbb\xbf"
              "0 1 0\n0 0 1\n0 0 0",
              kField1NaN),
      refused("byte_order_mark_twice",
              "\xef\xbb\xbf\xef\xbb\xbf"
              "1 2 3" +
                  kRest,
              kField1NaN),
      // Line ends of CR alone (old Macs): one line.
      refused("cr_line_ends", "1 0 0\r0 1 0\r0 0 1\r0 0 0", kField3NaN),
      refused("cr_line_ends_as_written", "1 0 0 \r0 1 0 \r0 0 1 \r0 0 0 ", kWrong),
      refused("thousands_separator", "1'000 2 3" + kRest, kField1NaN),
      refused("utf8_minus_sign",
              "\xe2\x88\x92"
              "1 2 3" +
                  kRest,
              kField1NaN),
  };
  for (const FileCase& c : lineLengthCases()) cases.push_back(c);
  return cases;
}

}  // namespace

const std::vector<FileCase>& fileCases() {
  static const std::vector<FileCase> cases = allFileCases();
  return cases;
}

std::vector<FileCase> casesThatRead(bool reads) {
  std::vector<FileCase> chosen;
  for (const FileCase& c : fileCases())
    if ((c.error == nullptr) == reads) chosen.push_back(c);
  return chosen;
}

void expectedMatrixOf(const FileCase& c, Matrix3D m) {
  matrix3DInit(m);
  for (int line = 0; line < 3; line++)
    for (int k = 0; k < 3; k++) m[k][line] = c.values[3 * line + k];
  for (int k = 0; k < 3; k++) m[3][k] = c.values[9 + k];
}
