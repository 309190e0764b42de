// The matrix3d tool refusing what it cannot do: each failure with its one
// line on standard error, its exit status and nothing on standard output;
// and every file of the library's reader table read or refused as the
// library does.
#include <algorithm>
#include <string>
#include <vector>

#include "bits.h"
#include "cases.h"
#include "file_cases.h"
#include "pose.h"
#include "streams.h"
#include "tool_run.h"

using namespace std::string_literals;

namespace {

// The identity's three rows and a zero translation, with no line end after the last line. As the
// second file of compose it adds no motion of its own, so the output shows what was read from the
// first.
const char kIdentityText[] = "1 0 0\n0 1 0\n0 0 1\n0 0 0";

// The tool reads every file the library reads, to the same matrix, and
// refuses with one line (its own, naming the file) every file the library
// refuses.
class ToolReadsAsTheLibrary : public ::testing::TestWithParam<FileCase> {};

// A case with a null `error` is one the library reads, and a case with a message is one it
// refuses. describe is run on both kinds, and its exit status shows which way the tool went. For a
// file that is read, a second run through compose prints the matrix, so that its values are
// checked as well as its acceptance.
TEST_P(ToolReadsAsTheLibrary, EveryFileOfTheReadersTable) {
  const FileCase& fc = GetParam();
  // The case's name is part of the file name, so the cases do not overwrite each other's files
  // when they run in one process.
  const std::string path = temporaryFileWith(std::string("case_") + fc.name, fc.content);
  const ToolRun run = runTool({"describe", path});
  if (fc.error == nullptr) {
    Matrix3D m, identity;
    expectedMatrixOf(fc, m);
    matrix3DInit(identity);
    // The expected matrix goes through the same product because multiplying by the identity can
    // change bits: sums that start from +0 turn an entry of -0 into +0, and 0 * inf gives NaN.
    // Comparing with the matrix as read would fail for files that hold such values. The result
    // replaces m.
    matrix3DMultiplyInv(identity, m);  // what compose computes
    EXPECT_EQ(run.status, 0) << run.err;
    // The text is compared byte for byte, against the exact writer, which is the one the tool
    // uses.
    EXPECT_EQ(runTool({"compose", path, temporaryFileWith("identity", kIdentityText)}).out,
              writtenExactText(m));
  } else {
    EXPECT_EQ(run.status, 1);
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the tool's name and the path. The rest is left open, since the tool words its messages
    // in its own way and not as fc.error does.
    EXPECT_EQ(run.err.rfind("matrix3d: " + path + ": ", 0), 0u) << run.err;
    // Exactly one line end: the message is neither spread over several lines nor followed by a
    // second one.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// One test for each entry of the table. The names ByCaseName gives have to be unique within the
// suite and made of letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Files, ToolReadsAsTheLibrary, ::testing::ValuesIn(fileCases()),
                         ByCaseName());

// Each parameter is one command line with its whole expected outcome. Status 2 stands for
// arguments the tool does not accept, such as an unknown command or option, a wrong count or a bad
// number; status 1 for input that cannot be opened, read or parsed.
class ToolFails : public ::testing::TestWithParam<ToolFailure> {};

TEST_P(ToolFails, WithOneLineAndItsStatus) {
  const ToolFailure& f = GetParam();
  // The streams are set up by hand because the runTool that takes plain input text has no way to
  // close standard input.
  RunStreams streams;
  streams.input = f.input;
  streams.inputClosed = f.inputClosed;
  // failedAs compares standard error as a whole, so a change to the wording of a message in the
  // tool has to be made in the table below too.
  EXPECT_TRUE(failedAs(runTool(f.args, streams), f));
}

// These files are written while the globals are initialised, before main, so the cases below can
// use their paths in both arguments and messages. This one ends after the line end of its third
// row, which does not count as a fourth line: "has 3 lines, needs 4".
const std::string kShort = temporaryFileWith("short", "1 0 0\n0 1 0\n0 0 1\n");
// The x is the third field of the second line, the position the message has to name.
const std::string kBadField = temporaryFileWith("badfield", "1 0 0\n0 1 x\n0 0 1\n0 0 0");
// A valid pose, so that where it stands beside a bad file or bad points, the failure comes from
// those alone.
const std::string kGood = temporaryFileWith("good", kPose);
// Only a name: no file is made here, and the cases rely on there being none.
const std::string kMissing = ::testing::TempDir() + "matrix3d_tool_no_such_file";
// Longer than any cut a message might make: 400 bytes.
std::string longMissingPath() {
  // Many short components, not one long name: a single name of 400 bytes would pass the usual
  // limit of 255 for a component, and the system would give another error than "No such file or
  // directory".
  std::string path = ::testing::TempDir() + "matrix3d_tool_no_such_directory";
  while (path.size() < 400) path += "/deeper";
  // Each turn adds 7 bytes, so the path ends with 400 to 406, unless the temporary directory's own
  // name is longer still.
  return path;
}
const std::string kLongMissing = longMissingPath();
#if defined(_WIN32)
// Windows does not open a directory as a file.
const std::string kDirectoryAsMatrix =
    "matrix3d: cannot open " + ::testing::TempDir() + ": Permission denied\n";
// The open itself fails, before a line is read, so the message is the same for points as for a
// matrix.
const std::string kDirectoryAsPoints = kDirectoryAsMatrix;
#else
// Here a directory opens for reading and only the first read fails, hence "cannot read" and not
// "cannot open".
const std::string kDirectoryAsMatrix =
    "matrix3d: cannot read " + ::testing::TempDir() + ": Is a directory\n";
// The reader of points also gives the line it had reached, which the reader of matrices does not
// do for a failed read.
const std::string kDirectoryAsPoints =
    "matrix3d: " + ::testing::TempDir() + ": line 1: cannot read: Is a directory\n";
#endif

// Fields in order: name, arguments, standard input, status, message and, for one case, true for a
// closed standard input. Inputs with NUL bytes need the s suffix, since a plain literal would end
// at the first NUL. Literals are split after some \x escapes because a following hexadecimal digit
// would join the escape, as the 0 after \xbf would. In a matrix file, 3000 blanks after the 1 put
// field 2 at byte 3002, past the 1023 that are read; a point line with 2000 blanks is still read
// through to its third field.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolFails,
    ::testing::Values(
        ToolFailure{
            "no_command", {}, "", 2, "matrix3d: no command given (see 'matrix3d --help')\n"},
        ToolFailure{"unknown_command",
                    {"frobnicate"},
                    "",
                    2,
                    "matrix3d: unknown command 'frobnicate' (see 'matrix3d --help')\n"},
        ToolFailure{"control_bytes_not_echoed",
                    {"fro\x1b[2Jb"},
                    "",
                    2,
                    "matrix3d: unknown command 'fro?[2Jb' (see 'matrix3d --help')\n"},
        ToolFailure{"invert_without_file",
                    {"invert"},
                    "",
                    2,
                    "matrix3d: wrong arguments (see 'matrix3d invert --help')\n"},
        ToolFailure{"compose_one_file",
                    {"compose", kGood},
                    "",
                    2,
                    "matrix3d: wrong arguments (see 'matrix3d compose --help')\n"},
        ToolFailure{"missing_file",
                    {"invert", kMissing},
                    "",
                    1,
                    "matrix3d: cannot open " + kMissing + ": No such file or directory\n"},
        ToolFailure{"short_file",
                    {"invert", kShort},
                    "",
                    1,
                    "matrix3d: " + kShort + ": has 3 lines, needs 4\n"},
        ToolFailure{"bad_field",
                    {"compose", kGood, kBadField},
                    "",
                    1,
                    "matrix3d: " + kBadField + ": line 2, field 3 is not a number\n"},
        ToolFailure{"bad_translation",
                    {"identity", "--translate", "1", "2,5", "3"},
                    "",
                    2,
                    "matrix3d: '2,5' is not a number (see 'matrix3d identity --help')\n"},
        ToolFailure{
            "bad_point",
            {"apply", kGood},
            "1 2 three\n",
            1,
            "matrix3d: standard input: line 1, field 3 (blank-separated) is not a number\n"},
        ToolFailure{"two_numbers",
                    {"apply", kGood},
                    "1 2\n",
                    1,
                    "matrix3d: standard input: line 1 has 2 fields (blank-separated): a point line "
                    "holds three numbers \"x y z\" (other columns may follow)\n"},
        ToolFailure{"directory", {"invert", ::testing::TempDir()}, "", 1, kDirectoryAsMatrix},
        ToolFailure{"one_line",
                    {"invert", "-"},
                    "1 0 0\n",
                    1,
                    "matrix3d: standard input: has 1 line, needs 4\n"},
        ToolFailure{"old_mac_line_ends",
                    {"invert", "-"},
                    "1 0 0\r0 1 0\r0 0 1\r0 0 0",
                    1,
                    "matrix3d: standard input: line 1, field 3 is not a number (its lines end in "
                    "CR alone, as on old Macs: convert the line ends to LF)\n"},
        ToolFailure{"old_mac_line_ends_short",
                    {"invert", "-"},
                    "1 0 0 \r0 1 0 \r0 0 1 \r0 0 0 ",
                    1,
                    "matrix3d: standard input: has 1 line, needs 4 (its lines end in CR alone, as "
                    "on old Macs: convert the line ends to LF)\n"},
        ToolFailure{"utf16",
                    {"invert", "-"},
                    "\xff\xfe\x31\0 \0\x30\0 \0\x30\0\n\0"s,
                    1,
                    "matrix3d: standard input: line 1, field 1 is not a number (the file is "
                    "UTF-16 text, with a byte order mark: save it as UTF-8 or ASCII)\n"},
        ToolFailure{"byte_order_mark_inside",
                    {"invert", "-"},
                    "1 0 0\n\xef\xbb\xbf"
                    "0 1 0\n0 0 1\n0 0 0",
                    1,
                    "matrix3d: standard input: line 2, field 1 is not a number (it holds a UTF-8 "
                    "byte order mark, which is skipped only at the start of the file: remove "
                    "it)\n"},
        ToolFailure{"field_past_the_line_limit",
                    {"invert", "-"},
                    "1" + std::string(3000, ' ') + "0 0\n0 1 0\n0 0 1\n0 0 0",
                    1,
                    "matrix3d: standard input: line 1, field 2 is not a number (the line is "
                    "longer than 1023 bytes: what comes after is not read)\n"},
        ToolFailure{"nul_after_a_space",
                    {"apply", kGood},
                    "1 2 3 \0\n"s,
                    1,
                    "matrix3d: standard input: line 1: a NUL byte, not text\n"},
        ToolFailure{
            "third_field_past_a_long_run_of_blanks",
            {"apply", kGood},
            "1 2" + std::string(2000, ' ') + "three\n",
            1,
            "matrix3d: standard input: line 1, field 3 (blank-separated) is not a number\n"},
        ToolFailure{"points_from_a_directory",
                    {"apply", kGood, ::testing::TempDir()},
                    "",
                    1,
                    kDirectoryAsPoints},
        ToolFailure{"points_from_closed_standard_input",
                    {"apply", kGood},
                    "",
                    1,
                    "matrix3d: standard input: line 1: cannot read: Bad file descriptor\n",
                    true},
        ToolFailure{"unknown_option",
                    {"invert", "-x"},
                    "",
                    2,
                    "matrix3d: unknown option '-x' (see 'matrix3d invert --help')\n"},
        ToolFailure{"demo_unknown_option",
                    {"demo", "-x"},
                    "",
                    2,
                    "matrix3d: unknown option '-x' (see 'matrix3d demo --help')\n"},
        ToolFailure{"demo_operand",
                    {"demo", "--", "-x"},
                    "",
                    2,
                    "matrix3d: wrong arguments (see 'matrix3d demo --help')\n"},
        ToolFailure{"c1_controls_and_bidi_not_echoed",
                    {"a\x9b"
                     "b\xc2\x9b"
                     "c\xe2\x80\xae"
                     "d\xe2\x81\xa6"
                     "e\xe2\x80\xac"},
                    "",
                    2,
                    "matrix3d: unknown command 'a?b?c?d?e?' (see 'matrix3d --help')\n"},
        ToolFailure{
            "utf8_names_kept",
            {"caf\xc3\xa9\xe2\x82\xac"},
            "",
            2,
            "matrix3d: unknown command 'caf\xc3\xa9\xe2\x82\xac' (see 'matrix3d --help')\n"},
        ToolFailure{"long_path_whole",
                    {"invert", kLongMissing},
                    "",
                    1,
                    "matrix3d: cannot open " + kLongMissing + ": No such file or directory\n"}),
    ByCaseName());

}  // namespace
