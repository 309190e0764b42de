// The tool's rotation steps and commands, run as a user runs them.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bits.h"
#include "cases.h"
#include "streams.h"
#include "tool_run.h"

namespace {

// The line of `text` that starts with `label`, or "".
std::string lineStarting(const std::string& text, const std::string& label) {
  // Searches from the end, so when several lines start with the label the last one is taken,
  // unless the text itself opens with the label: the next line then picks offset 0, which has no
  // newline before it for this search to find.
  size_t at = text.rfind("\n" + label);
  // Three outcomes: 0 when the first line matches, npos kept as it is when no line does, else one
  // past the newline that was found. Without that + 1 the search for the line's end would stop at
  // the same newline and give "".
  at = text.compare(0, label.size(), label) == 0 ? 0 : at == std::string::npos ? at : at + 1;
  if (at == std::string::npos) return "";
  // If the last line has no newline, find gives npos, and npos - at is still at least what is left
  // of the text, so substr stops at its end.
  return text.substr(at, text.find('\n', at) - at);
}

// Passes the text through the library's own reader, so that a test computes its expectation from
// the numbers the tool will parse and not from the matrix that was printed. Matrix3D is an array
// type, so the caller's matrix is the one filled.
void readBack(const std::string& text, Matrix3D m) {
  FILE* stream = streamWith(text);
  matrix3DFileRead(stream, m);
  std::fclose(stream);
}

// The expectation is composed by hand: matrix3DMultiply(x, y) leaves x * y in x, and the
// right-hand factor acts on a point first. The step given first on the command line is therefore
// the last factor multiplied in. Comparing the whole exact text checks every entry at once.
TEST(ToolRotations, StepsApplyInTheOrderGiven) {
  Matrix3D turn, shift, expected;
  matrix3DRotationSet(turn, 0, 0, 1, 90, 1);
  matrix3DTranslationSet(shift, 1, 2, 3, 1);
  matrix3DCopy(expected, shift);
  matrix3DMultiply(expected, turn);  // turn first, then shift
  ToolRun run =
      runTool({"identity", "--rotate", "0", "0", "1", "90", "--translate", "1", "2", "3"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, writtenExactText(expected));
  matrix3DCopy(expected, turn);
  matrix3DMultiply(expected, shift);  // shift first: the shift turns too
  // A "--" between the step and its numbers must not change what the step means.
  run = runTool({"identity", "--translate", "1", "2", "3", "--rotate", "--", "0", "0", "1", "90"});
  EXPECT_EQ(run.out, writtenExactText(expected)) << run.err;
  // Checks the order without relying on matrix3DMultiply: 90 degrees about z sends (x, y) to (-y,
  // x), so the shift (1, 2, 3) comes out as (-2, 1, 3). In the other order it would still be 1, 2,
  // 3.
  EXPECT_NE(run.out.find("-2.000000        1.000000        3.000000"), std::string::npos);
  Matrix3D steps;
  matrix3DQuaternionSet(steps, 1, 2, 3, 4, 1);
  // The matrix named turn now holds the second step and steps the first, so the product is Euler *
  // quaternion. The quaternion is not of unit length (1 + 4 + 9 + 16 = 30), so this run also
  // covers one typed unnormalized.
  matrix3DEulerSet(turn, "zxz", 10, 20, -30, 1);
  matrix3DMultiply(turn, steps);
  run = runTool(
      {"identity", "--quaternion", "1", "2", "3", "4", "--euler", "zxz", "10", "20", "-30"});
  EXPECT_EQ(run.out, writtenExactText(turn)) << run.err;
}

// A composite turn whose entries are 0 and +-1 exactly, printed so.
TEST(ToolRotations, EulerCompositeTurnIsExact) {
  Matrix3D expected;
  // Starts from the identity, so the three diagonal ones have to be cleared as well. With a middle
  // angle of -90 the outer two merge into -135 + -135 = -270, whose sine is 1 and cosine 0; that
  // is why each entry is 0, 1 or -1.
  matrix3DInit(expected);
  // The first index is the column and the second the row: expected[1][0] is R(0,1).
  expected[0][0] = 0, expected[1][0] = -1, expected[2][1] = -1;  // R(0,1), R(1,2)
  expected[1][1] = 0, expected[2][2] = 0, expected[0][2] = 1;    // R(2,0)
  const ToolRun run = runTool({"identity", "--euler", "ZYX", "-135", "-90", "-135"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, writtenExactText(expected));
  // 0.99999994 is the float just below 1 (1 - 2^-24), which rounding the sines and cosines of 135
  // degrees before multiplying them can leave in place of 1.
  EXPECT_EQ(run.out.find("0.99999994"), std::string::npos);
}

// One round trip: steps follow "identity" to make a matrix, describeOptions follow "describe -" to
// read it, and lines holds the output lines that are compared. Empty steps leave the identity
// itself.
struct TypedCase {
  const char* name;
  std::vector<std::string> steps;
  std::vector<std::string> describeOptions;
  std::vector<std::string> lines;  // lines describe must print
};
// googletest finds this overload by argument-dependent lookup and shows the case's name instead of
// a dump of the struct's bytes.
void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }
class ToolTyped : public ::testing::TestWithParam<TypedCase> {};

// What a user types comes back through describe as typed.
TEST_P(ToolTyped, ReadsBackThroughDescribe) {
  const TypedCase& c = GetParam();
  std::vector<std::string> args = {"identity"};
  args.insert(args.end(), c.steps.begin(), c.steps.end());
  const ToolRun made = runTool(args);
  // Stops here on failure, because the output of this run is the standard input of the next.
  ASSERT_EQ(made.status, 0) << made.err;
  args = {"describe", "-"};
  args.insert(args.end(), c.describeOptions.begin(), c.describeOptions.end());
  const ToolRun run = runTool(args, made.out);
  EXPECT_EQ(run.status, 0) << run.err;
  // The first 16 characters are the label with its padding, as describe aligns its values:
  // "rotation:" is 9 characters and 7 spaces. For Euler lines the label includes the sequence, so
  // two --euler options are looked up separately.
  for (const std::string& line : c.lines)
    EXPECT_EQ(lineStarting(run.out, line.substr(0, 16)), line) << run.out;
}

// Expected values follow from the steps. Extrinsic xyz -120.5 90 0 is the product Rz(0) Ry(90)
// Rx(-120.5), which read as intrinsic XYX is 0 90 -120.5. The axis (0, 0, 2) comes back as the
// unit (0, 0, 1), with w = cos 45 = 0.7071068. The quaternion 0 0 3 0, w first, normalizes to y =
// 1, a half turn about y.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolTyped,
    ::testing::Values(
        TypedCase{
            "euler_and_shift",
            {"--euler", "ZYX", "30", "45", "60", "--translate", "1", "-2", "0.25"},
            {"--euler", "ZYX"},
            {"translation:    (1, -2, 0.25)", "euler ZYX:      30 45 60", "verdict:        rigid"}},
        TypedCase{"extrinsic_and_gimbal_lock",
                  {"--euler", "xyz", "-120.5", "90", "0"},
                  {"--euler", "xyz", "--euler", "XYX"},
                  {"euler xyz:      -120.5 90 0", "euler XYX:      0 90 -120.5"}},
        TypedCase{"quarter_turn_about_z",
                  {"--rotate", "0", "0", "2", "90"},
                  {"--euler", "zyx"},
                  {"rotation:       90 degrees about (0, 0, 1)",
                   "quaternion:     w=0.7071068 x=0 y=0 z=0.7071068", "euler zyx:      90 0 0",
                   "orthonormality: max |A^T A - I| = 0"}},
        TypedCase{
            "half_turn_quaternion",
            {"--quaternion", "0", "0", "3", "0"},
            {},
            {"rotation:       180 degrees about (0, 1, 0)", "quaternion:     w=0 x=0 y=1 z=0"}},
        TypedCase{"not_a_rotation", {}, {"--euler", "ZXZ"}, {"euler ZXZ:      0 0 0"}}),
    ByCaseName());

TEST(ToolRotations, InterpolateAndOrthonormalizeAsTheLibrary) {
  Matrix3D a, b, expected;
  matrix3DEulerSet(a, "XYZ", 10, -20, 30, 1);
  // The last argument is 0 here, where the setters that fill a fresh matrix pass 1: a already
  // holds the Euler turn, which the translation must join and not replace.
  matrix3DTranslationSet(a, 1, 2, 3, 0);
  matrix3DRotationSet(b, 1, -1, 2, 100, 1);
  const std::string fileA = temporaryFileWith("interpolate_a", writtenExactText(a));
  const std::string fileB = temporaryFileWith("interpolate_b", writtenExactText(b));
  // What the tool reads: the files as written.
  Matrix3D readA, readB;
  readBack(writtenExactText(a), readA);
  readBack(writtenExactText(b), readB);
  // 0.25 is exact in binary, so the typed fraction and this float are the same number.
  matrix3DInterpolate(expected, readA, readB, 0.25f);
  ToolRun run = runTool({"interpolate", fileA, fileB, "0.25"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, writtenExactText(expected));
  // Both files are rigid, so no warning may appear; the drifted input at the end of this test does
  // cause one.
  EXPECT_EQ(run.err, "");
  // From a file to itself nothing moves, however far T goes.
  run = runTool({"interpolate", fileA, fileA, "1e17"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, writtenExactText(readA));
  // A drifted rotation: scaled by 1.01.
  for (int c = 0; c < 3; c++)
    for (int k = 0; k < 3; k++) a[c][k] *= 1.01f;
  // Only the 3 by 3 block was scaled; the translation in a[3] is still 1, 2, 3.
  const std::string drifted = writtenExactText(a);
  // The matrix is reused: it takes the drifted values as the tool will parse them and is then
  // orthonormalized in place.
  readBack(drifted, expected);
  matrix3DOrthonormalize(expected);
  run = runTool({"orthonormalize", "-"}, drifted);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, writtenExactText(expected));
  run = runTool({"interpolate", "-", fileB, "1"}, drifted);
  // The warning does not make the command fail: the status stays 0 and the message goes to
  // standard error.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "matrix3d: warning: standard input is not rigid (scale or shear): its linear part is "
            "read as a rotation anyway\n");
}

TEST(ToolRotations, SelftestMatchesThePublishedDigests) {
  const ToolRun run = runTool({"selftest"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("selftest: every digest is the published one"), std::string::npos);
  // The trailing space ends the name, so matrix3DEulerGetChecked or another longer name cannot
  // satisfy the search.
  EXPECT_NE(run.out.find("matrix3DEulerGet "), std::string::npos);
}

TEST(ToolRotations, HelpOfTheNewCommandsAndSteps) {
  for (const char* command : {"interpolate", "orthonormalize", "selftest"}) {
    const ToolRun run = runTool({command, "--help"});
    EXPECT_EQ(run.status, 0) << command;
    // rfind with position 0 can match only at the very start, so this asks whether the help begins
    // with the command's usage line.
    EXPECT_EQ(run.out.rfind(std::string("usage: matrix3d ") + command, 0), 0u) << run.out;
  }
  const ToolRun run = runTool({"identity", "--help"});
  for (const char* step : {"--rotate AX AY AZ DEG", "--quaternion W X Y Z", "w first",
                           "--euler SEQ A1 A2 A3", "--translate X Y Z"})
    EXPECT_NE(run.out.find(step), std::string::npos) << step << " in\n" << run.out;
  // For describe the option takes a sequence alone, without the three angles of the step.
  EXPECT_NE(runTool({"describe", "--help"}).out.find("--euler SEQ"), std::string::npos);
}

class ToolRotationFails : public ::testing::TestWithParam<ToolFailure> {};

TEST_P(ToolRotationFails, WithOneLineAndItsStatus) {
  const ToolFailure& f = GetParam();
  EXPECT_TRUE(failedAs(runTool(f.args, f.input), f));
}

// Three rows of the linear part, then the translation. Negating x gives a determinant of -1, so
// this parses as a matrix but is no rotation.
const char kReflection[] = "-1 0 0\n0 1 0\n0 0 1\n0 0 0\n";
// Serves as both ends of the interpolation, which leaves the fraction as the one thing to refuse.
const std::string kIdentityFile =
    temporaryFileWith("rotation_identity", "1 0 0\n0 1 0\n0 0 1\n0 0 0\n");

// What the tool prints where the library refuses: the library's own line
// (from refuse, a checked form's call), after what it is about.
std::string refusedAs(const std::string& what, const std::function<int(char*, size_t)>& refuse) {
  char message[MATRIX3D_MESSAGE_SIZE];
  // A checked form returns 1 when it refuses and fills the message. If it accepts, the message may
  // hold nothing, so a text is returned that the tool's "matrix3d: " lines cannot equal, and the
  // case fails visibly.
  if (refuse(message, sizeof message) != 1) return "(the library took it)";
  // With what = "--rotate" this gives "matrix3d: --rotate: " and the library's line; an empty what
  // drops that middle part and its colon.
  return "matrix3d: " + (what.empty() ? "" : what + ": ") + message + "\n";
}

// These stand at namespace scope so that the lambdas below can use them without captures.
Matrix3D gIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
// The matrix of kReflection, for giving the library the same input as the tool.
Matrix3D gReflection = {{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
// gOut and gAngles are only places for the checked calls to write to; no case reads them.
Matrix3D gOut;
float gAngles[3];

// Status 1 marks arguments that are well formed but whose values are refused; status 2 marks a
// command line that cannot be parsed, such as a missing number or a word in place of one, and its
// message points to the command's help.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolRotationFails,
    ::testing::Values(
        // The library's refusals of the command line's numbers, status 1.
        ToolFailure{"zero_axis",
                    {"identity", "--rotate", "0", "0", "-0", "30"},
                    "",
                    1,
                    refusedAs("--rotate",
                              [](char* m, size_t n) {
                                // Minus zero, as typed: the axis still has no direction.
                                return matrix3DRotationSetChecked(gOut, 0, 0, -0.0f, 30, 1, m, n);
                              })},
        ToolFailure{"infinite_angle",
                    {"identity", "--euler", "ZYX", "1", "inf", "2"},
                    "",
                    1,
                    "matrix3d: 'inf' is not a finite angle\n"},
        ToolFailure{"zero_quaternion",
                    {"identity", "--quaternion", "0", "0", "0", "0"},
                    "",
                    1,
                    refusedAs("--quaternion",
                              [](char* m, size_t n) {
                                return matrix3DQuaternionSetChecked(gOut, 0, 0, 0, 0, 1, m, n);
                              })},
        ToolFailure{"unknown_sequence",
                    {"identity", "--euler", "XXY", "1", "2", "3"},
                    "",
                    1,
                    refusedAs("--euler",
                              [](char* m, size_t n) {
                                // Neighbouring axes of an Euler sequence must differ, and XX
                                // repeats one.
                                return matrix3DEulerSetChecked(gOut, "XXY", 1, 2, 3, 1, m, n);
                              })},
        // A sequence is quoted as every argument is, control bytes as '?'.
        ToolFailure{"sequence_with_control_bytes",
                    {"identity", "--euler", "X\x1b[2JY", "1", "2", "3"},
                    "",
                    1,
                    refusedAs("--euler",
                              [](char* m, size_t n) {
                                // The escape byte 0x1b is already written as '?' here, so the
                                // library quotes the sequence in the form the tool must print.
                                return matrix3DEulerSetChecked(gOut, "X?[2JY", 1, 2, 3, 1, m, n);
                              })},
        ToolFailure{"mixed_case_sequence",
                    {"describe", "-", "--euler", "Zyx"},
                    kReflection,
                    1,
                    refusedAs("--euler",
                              [](char* m, size_t n) {
                                // The list form takes an array and its length, here one entry for
                                // the single --euler. Capitals mean intrinsic axes and small
                                // letters extrinsic ones, so "Zyx" mixes the two.
                                const char* sequences[] = {"Zyx"};
                                return matrix3DDescribeChecked(gReflection, sequences, 1, nullptr,
                                                               0, nullptr, m, n);
                              })},
        // Each --euler is one sequence: not a list of them, not none.
        ToolFailure{"describe_two_sequences_in_one",
                    {"describe", "-", "--euler", "ZYX,xyz"},
                    kReflection,
                    1,
                    refusedAs("--euler",
                              [](char* m, size_t n) {
                                // Asks the form that takes exactly one sequence, so the whole text
                                // with its comma counts as a single name.
                                return matrix3DEulerGetChecked(gReflection, "ZYX,xyz", gAngles, m,
                                                               n);
                              })},
        ToolFailure{"describe_empty_sequence",
                    {"describe", "-", "--euler", "XYZ", "--euler", ""},
                    kReflection,
                    1,
                    refusedAs("--euler",
                              [](char* m, size_t n) {
                                // The first --euler of this command is valid; the refusal expected
                                // is that of the second, empty one.
                                return matrix3DEulerGetChecked(gReflection, "", gAngles, m, n);
                              })},
        ToolFailure{"describe_euler_without_sequence",
                    {"describe", "-", "--euler"},
                    kReflection,
                    2,
                    "matrix3d: wrong arguments (see 'matrix3d describe --help')\n"},
        ToolFailure{"too_few_numbers",
                    {"identity", "--rotate", "0", "0", "1"},
                    "",
                    2,
                    "matrix3d: wrong arguments (see 'matrix3d identity --help')\n"},
        ToolFailure{"not_a_number",
                    {"identity", "--quaternion", "1", "0", "x", "0"},
                    "",
                    2,
                    "matrix3d: 'x' is not a number (see 'matrix3d identity --help')\n"},
        ToolFailure{"interpolate_fraction",
                    {"interpolate", kIdentityFile, kIdentityFile, "nan"},
                    "",
                    1,
                    refusedAs("",
                              [](char* m, size_t n) {
                                // Starts from the same text as the command line and narrows the
                                // double to the library's float, so the call receives a NaN made
                                // from what the user typed.
                                const float t = matrix3DRealFromDouble(std::strtod("nan", nullptr));
                                return matrix3DInterpolateChecked(gOut, gIdentity, gIdentity, t, m,
                                                                  n);
                              })},
        ToolFailure{"interpolate_fraction_not_a_number",
                    {"interpolate", "-", "-", "a"},
                    "",
                    2,
                    "matrix3d: 'a' is not a number (see 'matrix3d interpolate --help')\n"},
        ToolFailure{"interpolate_two_files",
                    {"interpolate", "-", "-"},
                    "",
                    2,
                    "matrix3d: wrong arguments (see 'matrix3d interpolate --help')\n"},
        // The library's refusals, named with the input.
        ToolFailure{"orthonormalize_reflection",
                    {"orthonormalize", "-"},
                    kReflection,
                    1,
                    "matrix3d: standard input: Rotation block has a determinant that is not "
                    "positive: in matrix3DOrthonormalize\n"},
        ToolFailure{"orthonormalize_nan",
                    {"orthonormalize", "-"},
                    "1 0 0\n0 nan 0\n0 0 1\n0 0 0\n",
                    1,
                    "matrix3d: standard input: Rotation block is not finite: in "
                    "matrix3DOrthonormalize\n"},
        // Row 2 is twice row 1 but for rounding: det > 0 in double, by noise.
        ToolFailure{"orthonormalize_singular",
                    {"orthonormalize", "-"},
                    "0.3 0.7 1.3\n0.6 1.4 2.6\n0.5 0.1 0.2\n0 0 0\n",
                    1,
                    "matrix3d: standard input: Rotation block is singular to single precision "
                    "(condition number 2^24 or more): in matrix3DOrthonormalize\n"},
        ToolFailure{"selftest_operand",
                    {"selftest", "x"},
                    "",
                    2,
                    "matrix3d: wrong arguments (see 'matrix3d selftest --help')\n"}),
    ByCaseName());

}  // namespace
