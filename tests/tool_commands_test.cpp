// The matrix3d tool's commands and options run as a user runs them: the
// arguments, and what comes out on standard output and the exit status.
#if defined(_WIN32)
#include <process.h>  // getpid
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

#include "bits.h"
#include "pose.h"
#include "streams.h"
#include "tool_run.h"

namespace {

// Runs the tool's commands in processes of their own and compares what they print with text the
// test gets by calling the library itself, or with literal numbers worked out from kPose. Input
// matrices go to temporary files that last until this process exits, and each run comes back as a
// ToolRun with its status and both streams. The first suite covers the commands, the second the
// version and the handling of "--". Each test makes the files it needs, so they can run in any
// order.
TEST(Tool, FormatPrintsTheDescription) {
  FILE* expected = streamWith("");
  matrix3DFileFormat(expected);
  const ToolRun run = runTool({"format"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, streamContent(expected));
  std::fclose(expected);
}

TEST(Tool, IdentityAndTranslation) {
  Matrix3D m;
  matrix3DInit(m);
  EXPECT_EQ(runTool({"identity"}).out, writtenText(m));
  matrix3DTranslationSet(m, 1.5f, -2, 1e-3f, 1);
  // The same three numbers go in as text: -2 is taken as a number although it starts with '-', and
  // 1e-3 as one with an exponent.
  const ToolRun run = runTool({"identity", "--translate", "1.5", "-2", "1e-3"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, writtenText(m));
}

void readMatrix(const std::string& text, Matrix3D m) {
  FILE* f = streamWith(text);
  matrix3DFileRead(f, m);
  std::fclose(f);
}

// A shift keeps every value it is given, as matrix3DTranslationSet does
// (the product made NaN of 0 * inf and +0 of -0); one after other steps
// moves their translation and leaves A as it is.
TEST(Tool, TranslateKeepsEveryValueAsGiven) {
  struct Shift {
    std::vector<std::string> steps;
    std::string row;  // the translation, as a matrix file gives it
  };
  const std::string rows = "1 0 0\n0 1 0\n0 0 1\n";
  for (const Shift& c : {Shift{{"inf", "-0", "nan(0x20000000)"}, "inf -0 nan(0x20000000)"},
                         Shift{{"1e999", "-inf", "-nan"}, "inf -inf -nan"}}) {
    std::vector<std::string> args = {"identity", "--translate"};
    args.insert(args.end(), c.steps.begin(), c.steps.end());
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.status, 0) << run.err;
    Matrix3D expected, written;
    readMatrix(rows + c.row, expected);
    readMatrix(run.out, written);
    EXPECT_MATRIX_BITS(written, expected) << c.row;
  }
  const ToolRun shift = runTool({"identity", "--translate", "inf", "0", "0"});
  EXPECT_EQ(runTool({"apply", "-"}, shift.out + "\n1 2 3\n").out, "inf 2.000000 3.000000\n");
  // After a turn: the turn's A, bit for bit, and its translation moved.
  Matrix3D expected, written;
  matrix3DRotationSet(expected, 1, 2, 3, 40, 1);
  const float by[3] = {kInf, -0.0f, 0.25f};
  for (int k = 0; k < 3; k++) expected[3][k] = expected[3][k] + by[k];
  const ToolRun run =
      runTool({"identity", "--rotate", "1", "2", "3", "40", "--translate", "inf", "-0", "0.25"});
  EXPECT_EQ(run.status, 0) << run.err;
  readMatrix(run.out, written);
  EXPECT_MATRIX_BITS(written, expected);
}

TEST(Tool, InvertWritesTheRigidInverse) {
  Matrix3D m;
  FILE* f = streamWith(kPose);
  matrix3DFileRead(f, m);
  std::fclose(f);
  // The expected text is the library's own inverse of the same pose, so this holds the tool to the
  // library and does not check the numbers themselves.
  matrix3DInverse(m);
  const ToolRun run = runTool({"invert", temporaryFileWith("pose", kPose)});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, writtenText(m));
}

TEST(Tool, ComposeAppliesTheFilesInOrder) {
  const std::string pose = temporaryFileWith("pose", kPose);
  const std::string shift = temporaryFileWith("shift", "1 0 0\n0 1 0\n0 0 1\n10 20 30");
  // The pose first (origin -> (2, 0, 1)), then the shift: translation (12, 20, 31).
  const ToolRun run = runTool({"compose", pose, shift});
  EXPECT_EQ(run.status, 0) << run.err;
  // A row is three columns of 16 characters and a line end, 49 in all, so the translation starts
  // at 3 * 49 = 147. The status is expected first because substr throws when a failed run leaves
  // less output than that.
  EXPECT_EQ(run.out.substr(147), "      12.000000       20.000000       31.000000 ");
  // The other order rotates the shift: (2, 0, 1) + R.(10, 20, 30) = (-18, 10, 31).
  EXPECT_EQ(runTool({"compose", shift, pose}).out.substr(147),
            "     -18.000000       10.000000       31.000000 ");
}

TEST(Tool, RotationTurnsThreeRowsIntoAMatrixFile) {
  const ToolRun run = runTool({"rotation", temporaryFileWith("rot", "0 -1 0\n1 0 0\n0 0 1\n")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, 147),
            std::string(kPose).substr(0, 147));  // rows as given, no translation
  EXPECT_EQ(run.out.substr(147), "       0.000000        0.000000        0.000000 ");
}

TEST(Tool, ApplyMapsPointsFromStandardInputAndFiles) {
  const std::string pose = temporaryFileWith("pose", kPose);
  // Each input in its own shape: its separators, blank lines and line ends.
  ToolRun run = runTool({"apply", pose}, "0 0 0\n\n1 1 3\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "2.000000 0.000000 1.000000\n\n1.000000 1.000000 4.000000\n");
  run = runTool({"apply", pose, temporaryFileWith("points", "0,0,0\r\n1\t,1 ,3\r\n"),
                 temporaryFileWith("tabs", "1\t1\t3"), "-"},
                "0 0 0\n");
  EXPECT_EQ(run.out,
            "2.000000,0.000000,1.000000\r\n1.000000\t,1.000000 ,4.000000\r\n"
            "1.000000\t1.000000\t4.000000"
            "2.000000 0.000000 1.000000\n");
}

TEST(Tool, DemoWalksThroughTheSteps) {
  const ToolRun run = runTool({"demo"});
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* step :
       {"1. ", "matrix3DFileRead", "2. matrix3DInverse", "3. matrix3DFromRotationMatrix",
        "4. matrix3DMultiplyInv", "5. matrix3DMultiplyVector", "6. matrix3DFileWrite",
        "(2, 0, 1) -> (0, 0, 0)"})
    EXPECT_NE(run.out.find(step), std::string::npos) << step;
  // "--" ends its (no) options, as for every command.
  const ToolRun ended = runTool({"demo", "--"});
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_EQ(ended.out, run.out);
}

TEST(Tool, HelpForTheToolAndEachCommand) {
  ToolRun run = runTool({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("compose FILE1 FILE2"), std::string::npos);
  for (const char* command : {"format", "identity", "invert", "compose", "rotation", "apply",
                              "describe", "import", "export", "demo"}) {
    run = runTool({command, "--help"});
    EXPECT_EQ(run.status, 0) << command;
    EXPECT_EQ(run.out.rfind(std::string("usage: matrix3d ") + command, 0), 0u) << run.out;
  }
  // apply says how it reads tables, each rule of which the cases above and
  // below (and tool_tables_test.cpp) hold it to.
  run = runTool({"apply", "--help"});
  for (const char* rule :
       {"';' if it holds one, else ',', else a tab, else runs of blanks",
        "--fixed writes the images alone", "A NUL byte is refused", "hexadecimal", "--quiet"})
    EXPECT_NE(run.out.find(rule), std::string::npos) << rule << " in\n" << run.out;
}

TEST(ToolOptions, VersionAndTheEndOfOptions) {
  ToolRun run = runTool({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string("matrix3d ") + MATRIX3D_VERSION_STRING + "\n");
  // Names that start with '-', after "--".
  const std::string suffix = std::to_string(getpid());
  const std::string pose = fileAt(::testing::TempDir() + "-pose" + suffix, kPose);
  fileAt(::testing::TempDir() + "-points" + suffix, "0 0 0\n");
  RunStreams inTemp;
  inTemp.directory = ::testing::TempDir();
  run = runTool({"invert", "--", "-pose" + suffix}, inTemp);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, runTool({"invert", pose}).out);
  run = runTool({"apply", "-pose" + suffix, "--", "-points" + suffix}, inTemp);
  EXPECT_EQ(run.status, 2);
  run = runTool({"apply", "--", "-pose" + suffix, "-points" + suffix}, inTemp);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "2.000000 0.000000 1.000000\n");
  // "--" before the numbers of --translate: they may start with '-'.
  for (const char* x : {"1", "-1"}) {
    run = runTool({"identity", "--translate", "--", x, "-2", "3"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, runTool({"identity", "--translate", x, "-2", "3"}).out);
  }
  EXPECT_EQ(runTool({"identity", "--translate", "--", "1", "2"}).status, 2);
  EXPECT_EQ(runTool({"identity", "--translate", "--", "1", "2", "3", "4"}).status, 2);
  // "--help" after "--" is a file name.
  run = runTool({"invert", "--", "--help"}, inTemp);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "matrix3d: cannot open --help: No such file or directory\n");
}

}  // namespace
