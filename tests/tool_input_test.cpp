// What the tool makes of input from other systems and of numbers it cannot
// keep: warnings that name the file, line and field, 4x4 matrices in and
// out, and output that loses no bits.
#include <fcntl.h>
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bits.h"
#include "cases.h"
#include "pose.h"
#include "streams.h"
#include "tool_run.h"

#include <gtest/gtest.h>

namespace {

const char kShiftText[] = "1 0 0\n0 1 0\n0 0 1\n10 20 30\n";

// A run that succeeds, with this one warning on standard error.
struct WarningCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string err;
};
void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class ToolWarns : public ::testing::TestWithParam<WarningCase> {};

TEST_P(ToolWarns, AndReadsAsTheLibraryDoes) {
  const WarningCase& c = GetParam();
  const ToolRun run = runTool(c.args, c.input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, c.err);
}

const std::string kExtra = "line 1 has more than three fields, only the first three are read";

INSTANTIATE_TEST_SUITE_P(
    MatrixLines, ToolWarns,
    ::testing::Values(
        // Row-major 4x4, as most other tools write it, read as written: the
        // translation dropped and 0 0 0 1 taken for it.
        WarningCase{"four_by_four_as_written",
                    {"describe", "--as-written", "-"},
                    "1 0 0 10\n0 1 0 20\n0 0 1 30\n0 0 0 1\n",
                    "matrix3d: warning: standard input: " + kExtra +
                        " (it looks like a 4x4 matrix, row by row, as other tools write them: "
                        "read it with 'matrix3d import')\n"},
        WarningCase{"decimal_commas",
                    {"compose", "-", "-"},
                    "0,866 -0,5 0\n0,5 0,866 0\n0 0 1\n0 0 0\n" + std::string(kShiftText),
                    "matrix3d: warning: standard input: " + kExtra +
                        " (it looks like numbers with decimal commas, each read as two numbers: "
                        "write 0.5, not 0,5)\n"},
        // A matrix file without its final newline, then the points.
        WarningCase{"point_glued_on",
                    {"apply", "-"},
                    std::string(kPose) + "1 1 3\n",
                    "matrix3d: warning: standard input: line 4 has more than three fields, only "
                    "the first three are read (a point or matrix glued on? A matrix file "
                    "followed by more input on one stream needs a newline at its end)\n"},
        WarningCase{"comment_after_the_numbers",
                    {"compose", "-", "-"},
                    "1 0 0 # x\n0 1 0\n0 0 1\n0 0 0\n" + std::string(kShiftText),
                    "matrix3d: warning: standard input: " + kExtra + "\n"},
        WarningCase{"rotation_rows",
                    {"rotation", "-"},
                    "1 0 0 0\n0 1 0\n0 0 1\n",
                    "matrix3d: warning: standard input: " + kExtra + "\n"}),
    ByCaseName());

// Such a 4x4 is refused wherever a matrix file is read, naming the way in.
TEST(ToolFourByFour, RefusedWhereAMatrixFileIsRead) {
  const std::string h =
      temporaryFileWith("four_by_four", "1 0 0 10\n0 1 0 20\n0 0 1 30\n0 0 0 1\n");
  const std::string pose = temporaryFileWith("pose", kPose);
  const std::string refusal =
      "matrix3d: " + h +
      ": Matrix File is a 4x4 matrix written row by row (four numbers a line, the last 0 0 0 1), "
      "not a matrix file; convert it with 'matrix3d import', or read it as it is written with "
      "--as-written\n";
  for (const std::vector<std::string>& args : {std::vector<std::string>{"apply", h},
                                               {"describe", h},
                                               {"compose", pose, h},
                                               {"interpolate", h, pose, "0.5"},
                                               {"invert", h},
                                               {"export", h},
                                               {"orthonormalize", h}})
    EXPECT_TRUE(failedWith(runTool(args, "0 0 0\n"), 1, refusal)) << args[0];
  // As written: the first three numbers of each line, as before, with a warning.
  const ToolRun run = runTool({"apply", "--as-written", h}, "1 2 3\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1.000000 2.000000 3.000000\n");
  EXPECT_NE(run.err.find("looks like a 4x4 matrix"), std::string::npos) << run.err;
  // Only that: four lines of four numbers whose last is not 0 0 0 1 are read.
  EXPECT_EQ(runTool({"describe", "-"}, "1 0 0 10\n0 1 0 20\n0 0 1 30\n0 0 0 2\n").status, 0);
}

// rotation writes any 3x3 it is given, as invert inverts any matrix, but
// says when it is not a rotation.
INSTANTIATE_TEST_SUITE_P(
    Rotations, ToolWarns,
    ::testing::Values(
        WarningCase{"not_orthonormal",
                    {"rotation", "-"},
                    "1 2 3\n4 5 6\n7 8 9\n",
                    "matrix3d: warning: standard input is not orthonormal (max |A^T A - I| = 125 "
                    "> 1e-05): the result is not a rotation\n"},
        WarningCase{"reflection",
                    {"rotation", "-"},
                    "1 0 0\n0 1 0\n0 0 -1\n",
                    "matrix3d: warning: standard input has determinant -1, a reflection: the "
                    "result is not a rotation\n"},
        WarningCase{"not_finite",
                    {"rotation", "-"},
                    "1 0 0\n0 1 0\n0 0 nan\n",
                    "matrix3d: warning: standard input holds an infinite or NaN number: the "
                    "result is not a rotation\n"},
        WarningCase{
            "rotation", {"rotation", "-"}, "0.8660254 -0.5 0\n0.5 0.8660254 0\n0 0 1\n", ""}),
    ByCaseName());

// Numbers a float cannot hold: read as C reads them (inf, 0), the first of
// an input named, the others counted at its end. Infinities written as
// such, zeros and subnormals pass silently.
const std::string kPoseThen = std::string(kPose) + "\n";
INSTANTIATE_TEST_SUITE_P(
    Numbers, ToolWarns,
    ::testing::Values(
        WarningCase{"point_beyond_float",
                    {"apply", "-"},
                    kPoseThen + "0 0 0\n1 1e39 1e999\n1e40 0 0\n",
                    "matrix3d: warning: standard input: line 6, field 2: '1e39' is beyond the "
                    "float range: read as inf\nmatrix3d: warning: standard input: 2 more "
                    "numbers that a float cannot hold, read as inf or 0 (the last: line 7, "
                    "field 1)\n"},
        WarningCase{"point_beyond_double",
                    {"apply", "-"},
                    kPoseThen + "-1e999,0,0\n",
                    "matrix3d: warning: standard input: line 5, field 1: '-1e999' is beyond the "
                    "float range: read as -inf\n"},
        WarningCase{"point_below_float",
                    {"apply", "-"},
                    kPoseThen + "0 0 -1e-50\n",
                    "matrix3d: warning: standard input: line 5, field 3: '-1e-50' is nonzero "
                    "but below the smallest float: read as -0\n"},
        WarningCase{"hexadecimal_below_float",
                    {"apply", "-"},
                    kPoseThen + "0x1p-200 0 0\n",
                    "matrix3d: warning: standard input: line 5, field 1: '0x1p-200' is nonzero "
                    "but below the smallest float: read as 0\n"},
        WarningCase{"points_that_fit",
                    {"apply", "-"},
                    kPoseThen + "inf -Infinity 0\n-0.0 0e99 0x0p3\n1e-40 -0x1p-149 3.4e38\n",
                    ""},
        WarningCase{"translate_beyond_float",
                    {"identity", "--translate", "0", "1e39", "0"},
                    "",
                    "matrix3d: warning: '1e39' is beyond the float range: read as inf\n"},
        WarningCase{"translate_below_float",
                    {"identity", "--translate", "1e-46", "0", "0"},
                    "",
                    "matrix3d: warning: '1e-46' is nonzero but below the smallest float: read "
                    "as 0\n"},
        WarningCase{"matrix_file_below_float",
                    {"describe", "-"},
                    "1 0 0\n0 1 1e-50\n0 0 1\n0 0 0\n",
                    "matrix3d: warning: standard input: line 2, field 3: '1e-50' is nonzero but "
                    "below the smallest float: read as 0\n"},
        WarningCase{"matrix_file_beyond_and_below_float",
                    {"describe", "-"},
                    "1 0 0\n0 1 0\n0 0 1\n1e999 -1e999 1e-50\n",
                    "matrix3d: warning: standard input: line 4, field 1: '1e999' is beyond the "
                    "float range: read as inf\nmatrix3d: warning: standard input: 2 more "
                    "numbers that a float cannot hold, read as inf or 0 (the last: line 4, "
                    "field 3)\n"},
        WarningCase{"import_beyond_and_below_float",
                    {"import", "-"},
                    "1 0 0 1e39\n0 1 0 0\n0 0 1 -1e-50\n0 0 0 1\n",
                    "matrix3d: warning: standard input: line 1, field 4: '1e39' is beyond the "
                    "float range: read as inf\nmatrix3d: warning: standard input: 1 more "
                    "number that a float cannot hold, read as inf or 0 (line 3, field 4)\n"}),
    ByCaseName());

// A point line that is not one: refused, naming the field and what the
// input probably is; the images of the lines before it are written.
struct PointFailure {
  const char* name;
  std::string first;  // the point before it, in the table's separators
  std::string line;
  std::string fault;  // after "line 6"
};
void PrintTo(const PointFailure& c, std::ostream* os) { *os << c.name; }

class ToolRefusesPointLines : public ::testing::TestWithParam<PointFailure> {};

TEST_P(ToolRefusesPointLines, NamingTheField) {
  const PointFailure& c = GetParam();
  const ToolRun run = runTool({"apply", "-"}, kPoseThen + c.first + "\n" + c.line + "\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "matrix3d: standard input: line 6" + c.fault + "\n");
  // The line before, in its shape.
  std::string image = c.first;
  size_t at = 0;
  for (const std::string number : {"2.000000", "0.000000", "1.000000"}) {
    at = image.find('0', at);
    image.replace(at, 1, number);
    at += number.size();
  }
  EXPECT_EQ(run.out, image + "\n");
}

const std::string kEmpty = " is empty (no number between its separators)";
const std::string kBlanks = " (blank-separated)";
const std::string kCommas = " (','-separated)";
INSTANTIATE_TEST_SUITE_P(
    Lines, ToolRefusesPointLines,
    ::testing::Values(
        PointFailure{"empty_between_commas", "0,0,0", "1,,2", ", field 2" + kCommas + kEmpty},
        PointFailure{"empty_before_the_first_comma", "0,0,0", ",1,2",
                     ", field 1" + kCommas + kEmpty},
        PointFailure{"blank_before_the_first_comma", "0,0,0", " , 1,2",
                     ", field 1" + kCommas + kEmpty},
        PointFailure{"blank_between_commas", "0,0,0", "1, ,2", ", field 2" + kCommas + kEmpty},
        PointFailure{"empty_after_the_last_comma", "0,0,0", "1,2,", ", field 3" + kCommas + kEmpty},
        PointFailure{"empty_between_semicolons", "0;0;0", "1;;3",
                     ", field 2 (';'-separated)" + kEmpty},
        PointFailure{"not_a_number", "0 0 0", "1 abc 3",
                     ", field 2" + kBlanks + " is not a number"},
        PointFailure{"decimal_commas", "0;0;0", "1,5;2,5;3,5",
                     ", field 1 (';'-separated) is not a number ('1,5': numbers are read with '.' "
                     "decimals in every locale: write 1.5, not 1,5)"},
        PointFailure{"quote_not_closed", "0,0,0", "\"1,2,3",
                     ", field 1" + kCommas + " opens a quote that the line does not close"},
        PointFailure{"text_after_a_quote", "0,0,0", "\"1\"x,2,3",
                     ", field 1" + kCommas + " has text after its closing quote"},
        PointFailure{"missing", "0 0 0", "1 2",
                     " has 2 fields" + kBlanks + ", but the first point, line 5, has 3"},
        PointFailure{"comment_after_the_point", "0 0 0", "1 2 3 # p1",
                     " has 5 fields" + kBlanks +
                         ", but the first point, line 5, has 3 (comments are lines of their own, "
                         "starting with '#')"},
        PointFailure{"old_mac_line_ends", "0 0 0", "1 2 3\r4 5 6\r",
                     " has 6 fields" + kBlanks +
                         ", but the first point, line 5, has 3 (its lines end in CR alone, as on "
                         "old Macs: convert the line ends to LF)"},
        PointFailure{"byte_order_mark_inside", "0 0 0",
                     "\xef\xbb\xbf"
                     "1 2 3",
                     ", field 1" + kBlanks +
                         " is not a number (it holds a UTF-8 byte order mark, which is "
                         "skipped only at the start of the input: remove it)"}),
    ByCaseName());

// A UTF-8 byte order mark at the start of an input, comment lines, blank
// lines and a header line of names before the first point are not points:
// they go out as they came, the images in place of the numbers; UTF-16 is
// named.
TEST(ToolPoints, KeepsWhatIsNotAPoint) {
  struct Kept {
    const char* points;
    const char* images;
  };
  for (const Kept& c :
       {Kept{"\xef\xbb\xbf"
             "0 0 0\n",
             "\xef\xbb\xbf"
             "2.000000 0.000000 1.000000\n"},
        Kept{"# points\n  #\n0 0 0\n# end\n", "# points\n  #\n2.000000 0.000000 1.000000\n# end\n"},
        Kept{"x,y,z\n0,0,0\n", "x,y,z\n2.000000,0.000000,1.000000\n"},
        Kept{"X Y Z\r\n\n 0  0\t0 \r\n", "X Y Z\r\n\n 2.000000  0.000000\t1.000000 \r\n"}}) {
    const std::string path = temporaryFileWith("points_kept", c.points);
    const ToolRun run = runTool({"apply", "-", path}, kPose);
    EXPECT_EQ(run.status, 0) << c.points << run.err;
    EXPECT_EQ(run.out, c.images) << c.points;
  }
  // A header only before the first point: a line of names later is refused.
  const ToolRun later = runTool({"apply", "-"}, kPoseThen + "0 0 0\nx y z\n");
  EXPECT_EQ(later.err,
            "matrix3d: standard input: line 6, field 1 (blank-separated) is not a number\n");
  // And one line of names: a second is refused, naming both; the lines
  // before it go out.
  struct Names {
    const char* points;
    const char* fault;
    const char* before;
  };
  for (const Names& c :
       {Names{"x,y,z\na,b,c\n0 0 0\n", "line 2: 'a,b,c'", "x,y,z\n"},
        Names{"x y z\n\n# c\n a b c\n0 0 0\n", "line 4: ' a b c'", "x y z\n\n# c\n"}}) {
    const std::string path = temporaryFileWith("points_names", c.points);
    const ToolRun run = runTool({"apply", "-", path}, kPose);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, c.before);
    EXPECT_EQ(run.err, "matrix3d: " + path + ": " + c.fault +
                           " is a second line of names (line 1 is the header, and only one may "
                           "come before the points)\n");
  }
  const std::string utf16 = temporaryFileWith("points_utf16", std::string("\xff\xfe"
                                                                          "0\0 \0",
                                                                          6));
  const ToolRun run = runTool({"apply", "-", utf16}, kPose);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "matrix3d: " + utf16 +
                         ": line 1: a NUL byte, not text (the input is UTF-16 text, with a byte "
                         "order mark: save it as UTF-8 or ASCII)\n");
}

// A long hexadecimal field brings its large exponent back (1, not 0).
TEST(ToolPoints, ReadLongHexadecimalFields) {
  const std::string one = "0x0." + std::string(249999, '0') + "1p+1000000";
  const ToolRun run = runTool({"apply", "-"}, kPoseThen + one + " 0 0\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "2.000000 1.000000 1.000000\n");
}

// A 4x4 matrix as PDAL, Open3D or CloudCompare write it: on four lines, or
// on one (PDAL's option string), with blanks, tabs or commas.
TEST(ToolImport, ReadsRowMajorFourByFour) {
  const std::string expected = runTool({"identity", "--translate", "10", "20", "30"}).out;
  for (const char* text :
       {"1 0 0 10\n0 1 0 20\n0 0 1 30\n0 0 0 1\n", "1 0 0 10 0 1 0 20 0 0 1 30 0 0 0 1",
        "\xef\xbb\xbf"
        "1.0,0.0,0.0,10.0\r\n0,1,0,20\r\n\r\n0\t0\t1\t30\r\n0 0 0 1 \r\n"}) {
    const ToolRun run = runTool({"import", "-"}, text);
    EXPECT_EQ(run.status, 0) << text << run.err;
    EXPECT_EQ(run.err, "") << text;
    EXPECT_EQ(run.out, expected) << text;
  }
  const ToolRun run = runTool({"apply", "-"}, expected + "\n1 1 1\n");
  EXPECT_EQ(run.out, "11.000000 21.000000 31.000000\n");
}

TEST(ToolImport, ReadsBackWhatExportWrites) {
  const ToolRun exported = runTool({"export", "-"}, kPose);
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out,
            "       0.000000       -1.000000        0.000000        2.000000 \n"
            "       1.000000        0.000000        0.000000        0.000000 \n"
            "       0.000000        0.000000        1.000000        1.000000 \n"
            "       0.000000        0.000000        0.000000        1.000000 \n");
  const ToolRun imported = runTool({"import", "-"}, exported.out);
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, kPose);
  // The library's 4x4 text has no six-decimal form: --fixed loses nothing.
  const std::string turn = runTool({"identity", "--rotate", "0", "0", "1", "30"}).out;
  EXPECT_EQ(runTool({"export", "--fixed", "-"}, turn).out, runTool({"export", "-"}, turn).out);
}

struct ImportFailure {
  const char* name;
  std::string input;
  std::string err;
};
void PrintTo(const ImportFailure& c, std::ostream* os) { *os << c.name; }

class ToolImportRefuses : public ::testing::TestWithParam<ImportFailure> {};

TEST_P(ToolImportRefuses, WithOneLine) {
  const ImportFailure& c = GetParam();
  EXPECT_TRUE(failedWith(runTool({"import", "-"}, c.input), 1, c.err));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolImportRefuses,
    ::testing::Values(
        ImportFailure{"not_affine", "1 0 0 10\n0 1 0 20\n0 0 1 30\n0 0 0.5 1\n",
                      "matrix3d: standard input: the last row is 0 0 0.5 1, not 0 0 0 1: not an "
                      "affine transform\n"},
        // Our own matrix file is twelve numbers, not sixteen.
        ImportFailure{"matrix_file", kPose,
                      "matrix3d: standard input: has 12 numbers, needs 16 (a 4x4 matrix, row by "
                      "row)\n"},
        ImportFailure{"seventeen", "1 0 0 10\n0 1 0 20\n0 0 1 30\n0 0 0 1 0\n",
                      "matrix3d: standard input: line 4: more than 16 numbers (a 4x4 matrix, row "
                      "by row)\n"},
        ImportFailure{"not_a_number", "1 0 0 10\n0 1 0 x\n",
                      "matrix3d: standard input: line 2, field 4 is not a number\n"}),
    ByCaseName());

std::string exactText(Matrix3D m) { return writtenExactText(m); }

void readText(const std::string& text, Matrix3D m) {
  FILE* stream = streamWith(text);
  matrix3DFileRead(stream, m);
  std::fclose(stream);
}

// Six decimals would write 0.0000004 and 1e-7 as zeros.
TEST(ToolOutput, KeepsEveryBitOfATranslation) {
  const ToolRun run = runTool({"identity", "--translate", "0.0000004", "1e-7", "5"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(147), "      0.0000004       0.0000001        5.000000 ");
  Matrix3D m;
  matrix3DTranslationSet(m, 0.0000004f, 1e-7f, 5, 1);
  EXPECT_EQ(run.out, exactText(m));
  // --fixed: the library's "%15.6f " bytes, wherever it stands before "--".
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"identity", "--fixed", "--translate", "0.0000004", "1e-7", "5"},
        {"identity", "--translate", "0.0000004", "1e-7", "5", "--fixed"}}) {
    const ToolRun fixed = runTool(args);
    EXPECT_EQ(fixed.status, 0) << fixed.err;
    EXPECT_EQ(fixed.out, writtenText(m));
  }
  EXPECT_EQ(runTool({"invert", "--", "--fixed"}).err,
            "matrix3d: cannot open --fixed: No such file or directory\n");
}

// Results and messages in one file, as on a terminal: each message comes
// after the results written before it.
TEST(ToolOutput, MessagesFollowTheResultsBeforeThem) {
#if defined(_WIN32)
  GTEST_SKIP() << "no fork on Windows";
#else
  const std::string input =
      temporaryFileWith("ordered_points", kPoseThen + "0 0 0\n0 1e-50 0\n1 1 3\nx\n");
  FILE* both = std::tmpfile();
  ChildStreams streams;
  streams.in = open(input.c_str(), O_RDONLY);
  streams.out = streams.err = fileno(both);
  streams.closed = {streams.in};
  const pid_t child = startProgram(MATRIX3D_TOOL, {"apply", "-"}, streams);
  close(streams.in);
  EXPECT_EQ(exitStatusOf(child), 1);
  const std::string image = "2.000000 0.000000 1.000000\n";
  EXPECT_EQ(streamContent(both),
            image +
                "matrix3d: warning: standard input: line 6, field 2: '1e-50' is nonzero but "
                "below the smallest float: read as 0\n" +
                image + "1.000000 1.000000 4.000000\n" +
                "matrix3d: standard input: line 8 has 1 field (blank-separated), but the first "
                "point, line 5, has 3\n");
  std::fclose(both);
#endif
}

// A chain of commands loses no bits: a 30 degree turn composed with itself
// is the library's product, read back bit for bit (six decimals gave
// 30.00001 degrees and a determinant of 0.9999993 after one compose).
TEST(ToolOutput, ChainsLoseNoBits) {
  const std::string rows = "0.8660254 -0.5 0\n0.5 0.8660254 0\n0 0 1\n";
  const ToolRun turn = runTool({"rotation", "-"}, rows);
  ASSERT_EQ(turn.status, 0) << turn.err;
  Matrix3D r, product;
  readText(turn.out, r);
  EXPECT_FLOAT_BITS(r[0][0], 0.8660254f);
  const ToolRun composed = runTool({"compose", "-", "-"}, turn.out + "\n" + turn.out);
  EXPECT_EQ(composed.status, 0) << composed.err;
  matrix3DCopy(product, r);
  matrix3DMultiply(product, r);
  EXPECT_EQ(composed.out, exactText(product));
  Matrix3D back;
  readText(composed.out, back);
  for (int c = 0; c < 4; c++)
    for (int i = 0; i < 4; i++) EXPECT_FLOAT_BITS(back[c][i], product[c][i]);
  // The images of points, and a 4x4 export, keep their bits too.
  const ToolRun images = runTool({"apply", "-"}, turn.out + "\n0.1 0.2 0.3\n");
  EXPECT_EQ(images.status, 0) << images.err;
  floatVector v;
  floatVectorInit(&v, 4);
  v.data[0] = 0.1f, v.data[1] = 0.2f, v.data[2] = 0.3f, v.data[3] = 1;
  matrix3DMultiplyVector(&v, r);
  std::string imageText = images.out;
  char* end = &imageText[0];
  for (int k = 0; k < 3; k++) EXPECT_FLOAT_BITS(std::strtof(end, &end), v.data[k]) << images.out;
  floatVectorFree(&v);
  const ToolRun exported = runTool({"export", "-"}, composed.out);
  EXPECT_EQ(runTool({"import", "-"}, exported.out).out, composed.out);
}

}  // namespace
