// `matrix3d describe`, and `matrix3d invert` on what describe tells apart,
// run as a user runs them, standard input a pipe.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Matrix3D.h"
#include "cases.h"
#include "pose.h"
#include "rodrigues.h"
#include "streams.h"
#include "tool_run.h"

namespace {

// Each test here starts the matrix3d program with a list of arguments and a text for its standard
// input, then compares the exit status, standard output and standard error that come back in a
// ToolRun. What describe should print is written out in this file. What invert should print is
// worked out in the test process by calling the library on the same file text, so the tool and the
// library are held to the same characters. The parameterized suites take their inputs from tables,
// and the same matrix text can reach the tool as a named file or through the pipe as "-".
ToolRun run(const std::vector<std::string>& args, const std::string& input = "") {
  return runThroughPipe(MATRIX3D_TOOL, args, input);
}

// Worked out by hand: the half angle is 45 degrees, cos 45 = sin 45 = 0.70710678.
const char kPoseDescription[] =
    "translation:    (2, 0, 1)\n"
    "rotation:       90 degrees about (0, 0, 1)\n"
    "quaternion:     w=0.7071068 x=0 y=0 z=0.7071068\n"
    "determinant:    1\n"
    "orthonormality: max |A^T A - I| = 0\n"
    "verdict:        rigid\n";

TEST(Describe, AQuarterTurnAndAShift) {
  const ToolRun r = run({"describe", temporaryFileWith("pose", kPose)});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kPoseDescription);
  EXPECT_EQ(r.err, "");
}

TEST(Describe, ReadsStandardInputFromAPipe) {
  ToolRun r = run({"describe", "-"}, kPose);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kPoseDescription);
  // CR LF line ends and lines after the fourth, as from a file.
  r = run({"describe", "-"}, "0 -1 0\r\n1 0 0\r\n0 0 1\r\n2 0 1\r\nnot read\n");
  // The fifth line would be refused as a number if it were parsed, so status 0 also shows that
  // reading ends with the fourth.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kPoseDescription);
}

TEST(Describe, ReadsAFileThatIsAPipe) {
#if defined(_WIN32)
  // GTEST_SKIP returns from the test, so the run below is compiled on Windows but not made.
  GTEST_SKIP() << "no /dev/stdin on Windows";
#endif
  // The file is checked, then read again by the library from its start.
  const ToolRun r = run({"describe", "/dev/stdin"}, kPose);
  // A pipe gives its bytes only once, so this status and the full description show that the second
  // reading still got all four lines.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kPoseDescription);
  EXPECT_EQ(r.err, "");
}

TEST(Describe, HelpStatesTheToleranceAndShowsTheOutput) {
  const ToolRun r = run({"describe", "--help"});
  EXPECT_EQ(r.status, 0);
  // The tolerance is matched as printed text: changing it in the tool means changing this string
  // too.
  EXPECT_NE(r.out.find("D <= 1e-05"), std::string::npos) << r.out;
  // The example in the help is what the tool prints for it, line by line.
  std::string example;
  // Copies the description with two spaces before each line, the way the help indents it. strchr
  // must find a newline for each line, so kPoseDescription has to end in one.
  for (const char* line = kPoseDescription; *line != '\0';) {
    const char* end = std::strchr(line, '\n') + 1;
    example += "  " + std::string(line, end);
    line = end;
  }
  EXPECT_NE(r.out.find(example), std::string::npos) << r.out;
  // The general help must list the command as well, with its optional arguments.
  EXPECT_NE(run({"--help"}).out.find("  describe FILE [--euler SEQ ...]\n"), std::string::npos);
}

struct Described {
  const char* name;
  std::string file;
  std::string rotation;  // how the rotation line starts, after its label
  // Compared whole, unlike the rotation, which is compared only as far as it is given.
  std::string verdict;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name. Without it, a
// failure would show the struct's raw bytes.
void PrintTo(const Described& d, std::ostream* os) { *os << d.name; }

class DescribeFile : public ::testing::TestWithParam<Described> {};

// Gives the rest of the line that starts with the label: "rotation:       " yields "90 degrees
// about (0, 0, 1)" for the quarter turn. A missing label gives a text saying so, which then shows
// up in the failed comparison.
std::string lineAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find("\n" + label);
  // The first line has no newline before it, so it is tested apart: rfind with position 0 can
  // match only at the very start of the text.
  if (at == std::string::npos && text.rfind(label, 0) != 0) return "(no " + label + " line)";
  const size_t start = (at == std::string::npos ? 0 : at + 1) + label.size();
  return text.substr(start, text.find('\n', start) - start);
}

TEST_P(DescribeFile, SaysWhatItIs) {
  const Described& d = GetParam();
  const ToolRun r = run({"describe", temporaryFileWith(d.name, d.file)});
  EXPECT_EQ(r.status, 0) << r.err;
  // Cutting the line to the expected length makes this a prefix test: "29.9999" accepts whatever
  // digits follow it.
  EXPECT_EQ(lineAfter(r.out, "rotation:       ").substr(0, d.rotation.size()), d.rotation) << r.out;
  EXPECT_EQ(lineAfter(r.out, "verdict:        "), d.verdict) << r.out;
}

// 30 degrees about (1, 2, 2)/3, as the writer stores it (six decimals).
std::string writtenSkewRotation() {
  // The axis has length 1, as 1/9 + 4/9 + 4/9 = 1. The two numbers passed after it are the cosine
  // and the sine of 30 degrees.
  const double n[3] = {1 / 3.0, 2 / 3.0, 2 / 3.0};
  Matrix3D m;
  rodriguesRotation(m, n, 0.86602540378443865, 0.5);
  return writtenText(m);
}

const std::string kNotRigid = "not rigid (scale or shear): invert gives the general inverse";
// A mirror gets this line too: its columns are orthonormal, but its determinant is -1.
const std::string kNone = "none (the linear part is not orthonormal with determinant +1)";

// The shear has determinant 1, so only A^T A, with 0.5 off the diagonal, tells it from a rotation.
// 1e40 is a finite number in the file but exceeds the largest float, about 3.4e38, and so counts
// as infinite.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeFile,
    ::testing::Values(Described{"identity", "1 0 0\n0 1 0\n0 0 1\n5 6 7", "no rotation", "rigid"},
                      Described{"half_turn_x", "1 0 0\n0 -1 0\n0 0 -1\n0 0 0",
                                "180 degrees about (1, 0, 0)", "rigid"},
                      Described{"third_turn", "0 0 1\n1 0 0\n0 1 0\n0 0 0",
                                "120 degrees about (0.5773503, 0.5773503, 0.5773503)", "rigid"},
                      // Six decimals move the angle by some 3e-5 degrees.
                      Described{"written_skew", writtenSkewRotation(), "29.9999", "rigid"},
                      Described{"mirror", "1 0 0\n0 1 0\n0 0 -1\n0 0 0", kNone,
                                "rigid with reflection"},
                      Described{"scaled", "2 0 0\n0 2 0\n0 0 2\n1 1 1", kNone, kNotRigid},
                      Described{"sheared", "1 0.5 0\n0 1 0\n0 0 1\n0 0 0", kNone, kNotRigid},
                      Described{"infinite", "1e40 0 0\n0 1 0\n0 0 1\n0 0 0", kNone,
                                "not rigid (infinite or NaN numbers): invert refuses it"}),
    ByCaseName());

// What matrix3DInverseTransformChecked makes of a matrix file: the text
// written, or the refusal's line.
struct LibraryInverse {
  // Empty when refused, which is also what the tool must then write to standard output.
  std::string text;
  std::string refusal;  // empty when inverted
};
// Reads the text through the library's own reader, so the inverse starts from the same floats as a
// file would give. The outcome of the reading is not looked at, so the text must hold a readable
// matrix.
LibraryInverse libraryInverse(const std::string& file) {
  FILE* in = streamWith(file);
  Matrix3D m;
  matrix3DFileRead(in, m);
  std::fclose(in);
  char message[MATRIX3D_MESSAGE_SIZE];
  if (matrix3DInverseTransformChecked(m, message, sizeof message) != 0) return {"", message};
  return {writtenText(m), ""};
}

struct Inverted {
  const char* name;
  std::string file;
  // Stated by hand in the table, apart from what the library answers.
  bool refused;
};
void PrintTo(const Inverted& i, std::ostream* os) { *os << i.name; }

class Invert : public ::testing::TestWithParam<Inverted> {};

// Scale, shear and reflection are inverted without a word; a block with no
// inverse is the library's line after the file's name, status 1, nothing
// written.
TEST_P(Invert, WritesTheLibrarysInverseOrItsRefusal) {
  const Inverted& i = GetParam();
  const LibraryInverse want = libraryInverse(i.file);
  // The library is held to the table first. Otherwise a library that wrongly refused a matrix
  // would pass, since the tool would refuse it in the same words.
  ASSERT_EQ(!want.refusal.empty(), i.refused) << want.refusal;
  const std::string path = temporaryFileWith(i.name, i.file);
  // Both ways in must give the same inverse. Only the name in a refusal differs: the path, or
  // "standard input".
  for (const bool piped : {false, true}) {
    const ToolRun r = piped ? run({"invert", "-"}, i.file) : run({"invert", path});
    const std::string name = piped ? "standard input" : path;
    EXPECT_EQ(r.status, i.refused ? 1 : 0) << name;
    EXPECT_EQ(r.out, want.text) << name;
    EXPECT_EQ(r.err, i.refused ? "matrix3d: " + name + ": " + want.refusal + "\n" : "") << name;
  }
}

// A rotation, with or without a reflection, keeps the rigid inverse's bits,
// which earlier versions wrote.
TEST(Invert, KeepsTheRigidInverseOfARotation) {
  // The last file swaps x and y, which has determinant -1: this is the case with a reflection.
  for (const std::string& file :
       {std::string(kPose), writtenSkewRotation(), std::string("0 1 0\n1 0 0\n0 0 1\n1 2 3")}) {
    FILE* in = streamWith(file);
    Matrix3D m;
    matrix3DFileRead(in, m);
    std::fclose(in);
    // The unchecked rigid inverse is the reference here, not the checked one that the suite above
    // compares with.
    matrix3DInverse(m);
    EXPECT_EQ(run({"invert", "-"}, file).out, writtenText(m));
  }
}

// In "singular" the second row is twice the first. In "singular_in_float" 1e-8 is not zero as a
// float, yet a refusal is expected. In "nan" the block is the identity and the NaN stands in the
// translation, so a good block alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, Invert,
    ::testing::Values(Inverted{"pose", kPose, false},
                      Inverted{"written_skew", writtenSkewRotation(), false},
                      Inverted{"mirror", "1 0 0\n0 1 0\n0 0 -1\n1 2 3", false},
                      Inverted{"scaled", "2 0 0\n0 2 0\n0 0 2\n1 1 1", false},
                      Inverted{"sheared", "1 0.5 0\n0 1 0\n0 0 1\n0 0 0", false},
                      Inverted{"singular", "1 0 0\n2 0 0\n0 0 1\n5 6 7", true},
                      Inverted{"singular_in_float", "1 0 0\n0 1e-8 0\n0 0 1\n0 0 0", true},
                      Inverted{"nan", "1 0 0\n0 1 0\n0 0 1\nnan 0 0", true}),
    ByCaseName());

class DescribeFails : public ::testing::TestWithParam<ToolFailure> {};

TEST_P(DescribeFails, WithOneLineAndItsStatus) {
  const ToolFailure& f = GetParam();
  // failedAs gets the whole case, since the expected status and message stand in it beside the
  // arguments and the input.
  EXPECT_TRUE(failedAs(run(f.args, f.input), f));
}

// A first line longer than the reader's buffer: its second field is cut off.
const std::string kLongLine = "1" + std::string(3000, ' ') + "0 0\n0 1 0\n0 0 1\n0 0 0";
// Nothing here creates this file; the case needs it to be absent.
const std::string kMissing = ::testing::TempDir() + "matrix3d_describe_no_such_file";

INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeFails,
    ::testing::Values(
        ToolFailure{"no_file",
                    {"describe"},
                    "",
                    2,
                    "matrix3d: wrong arguments (see 'matrix3d describe --help')\n"},
        ToolFailure{"two_files",
                    {"describe", "-", "-"},
                    "",
                    2,
                    "matrix3d: wrong arguments (see 'matrix3d describe --help')\n"},
        ToolFailure{"missing_file",
                    {"describe", kMissing},
                    "",
                    1,
                    "matrix3d: cannot open " + kMissing + ": No such file or directory\n"},
        ToolFailure{"empty_input",
                    {"describe", "-"},
                    "",
                    1,
                    "matrix3d: standard input: has 0 lines, needs 4\n"},
        ToolFailure{"short_input",
                    {"describe", "-"},
                    "1 0 0\n0 1 0\n0 0 1\n",
                    1,
                    "matrix3d: standard input: has 3 lines, needs 4\n"},
        ToolFailure{"bad_field",
                    {"describe", "-"},
                    "1 0 0\n0 1 x\n0 0 1\n0 0 0",
                    1,
                    "matrix3d: standard input: line 2, field 3 is not a number\n"},
        ToolFailure{"long_line_from_pipe",
                    {"describe", "-"},
                    kLongLine,
                    1,
                    "matrix3d: standard input: line 1, field 2 is not a number (the "
                    "line is longer than 1023 bytes: what comes after is not read)\n"},
        ToolFailure{"long_line_from_file",
                    {"describe", temporaryFileWith("long", kLongLine)},
                    "",
                    1,
                    "matrix3d: " + temporaryFileWith("long", kLongLine) +
                        ": line 1, field 2 is not a number (the line is longer than "
                        "1023 bytes: what comes after is not read)\n"}),
    ByCaseName());

}  // namespace
