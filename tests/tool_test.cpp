// The matrix3d tool run as a user runs it: arguments, standard input, and
// what comes out on standard output, standard error and the exit status.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bits.h"
#include "streams.h"

namespace {

struct ToolRun {
  int status;
  std::string out, err;
};

// Runs the tool with `args`, `input` on its standard input.
ToolRun runTool(const std::vector<std::string>& args, const std::string& input = "") {
  FILE* in = streamWith(input);
  std::rewind(in);
  FILE* out = std::tmpfile();
  FILE* err = std::tmpfile();
  const pid_t child = fork();
  if (child == 0) {
    dup2(fileno(in), 0);
    dup2(fileno(out), 1);
    dup2(fileno(err), 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(MATRIX3D_TOOL));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(MATRIX3D_TOOL, argv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(child, &wstatus, 0);
  ToolRun run{WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, streamContent(out),
              streamContent(err)};
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return run;
}

// Files this process made, removed when it exits.
std::vector<std::string>& madeFiles() {
  static std::vector<std::string> files;
  return files;
}
void removeMadeFiles() {
  for (const std::string& path : madeFiles()) std::remove(path.c_str());
}

// A file in the temporary directory holding `content`, named for this
// process: CTest runs the tests of this file in processes side by side.
std::string fileWith(const std::string& name, const std::string& content) {
  const std::string path =
      ::testing::TempDir() + "matrix3d_tool_" + std::to_string(getpid()) + "_" + name;
  if (madeFiles().empty()) std::atexit(removeMadeFiles);
  madeFiles().push_back(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
  return path;
}

std::string fileText(Matrix3D m) { return writtenText(m); }

// A quarter turn about z, then a shift by (2, 0, 1).
const char kPose[] =
    "       0.000000       -1.000000        0.000000 \n"
    "       1.000000        0.000000        0.000000 \n"
    "       0.000000        0.000000        1.000000 \n"
    "       2.000000        0.000000        1.000000 ";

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
  EXPECT_EQ(runTool({"identity"}).out, fileText(m));
  matrix3DTranslationSet(m, 1.5f, -2, 1e-3f, 1);
  const ToolRun run = runTool({"identity", "--translate", "1.5", "-2", "1e-3"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, fileText(m));
}

TEST(Tool, InvertWritesTheRigidInverse) {
  Matrix3D m;
  FILE* f = streamWith(kPose);
  matrix3DFileRead(f, m);
  std::fclose(f);
  matrix3DInverse(m);
  const ToolRun run = runTool({"invert", fileWith("pose", kPose)});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, fileText(m));
}

TEST(Tool, ComposeAppliesTheFilesInOrder) {
  const std::string pose = fileWith("pose", kPose);
  const std::string shift = fileWith("shift", "1 0 0\n0 1 0\n0 0 1\n10 20 30");
  // The pose first (origin -> (2, 0, 1)), then the shift: translation (12, 20, 31).
  const ToolRun run = runTool({"compose", pose, shift});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(147), "      12.000000       20.000000       31.000000 ");
  // The other order rotates the shift: (2, 0, 1) + R.(10, 20, 30) = (-18, 10, 31).
  EXPECT_EQ(runTool({"compose", shift, pose}).out.substr(147),
            "     -18.000000       10.000000       31.000000 ");
}

TEST(Tool, RotationTurnsThreeRowsIntoAMatrixFile) {
  const ToolRun run = runTool({"rotation", fileWith("rot", "0 -1 0\n1 0 0\n0 0 1\n")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, 147),
            std::string(kPose).substr(0, 147));  // rows as given, no translation
  EXPECT_EQ(run.out.substr(147), "       0.000000        0.000000        0.000000 ");
}

TEST(Tool, ApplyMapsPointsFromStandardInputAndFiles) {
  const std::string pose = fileWith("pose", kPose);
  const std::string expected =
      "       2.000000        0.000000        1.000000 \n"
      "       1.000000        1.000000        4.000000 \n";
  ToolRun run = runTool({"apply", pose}, "0 0 0\n\n1 1 3\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected);
  run = runTool({"apply", pose, fileWith("points", "0,0,0\r\n1\t1\t3\r\n"), "-"}, "0 0 0\n");
  EXPECT_EQ(run.out, expected + "       2.000000        0.000000        1.000000 \n");
}

TEST(Tool, DemoWalksThroughTheSteps) {
  const ToolRun run = runTool({"demo"});
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* step :
       {"1. ", "matrix3DFileRead", "2. matrix3DInverse", "3. matrix3DFromRotationMatrix",
        "4. matrix3DMultiplyInv", "5. matrix3DMultiplyVector", "6. matrix3DFileWrite",
        "(2, 0, 1) -> (0, 0, 0)"})
    EXPECT_NE(run.out.find(step), std::string::npos) << step;
}

TEST(Tool, HelpForTheToolAndEachCommand) {
  ToolRun run = runTool({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("compose FILE1 FILE2"), std::string::npos);
  for (const char* command :
       {"format", "identity", "invert", "compose", "rotation", "apply", "demo"}) {
    run = runTool({command, "--help"});
    EXPECT_EQ(run.status, 0) << command;
    EXPECT_EQ(run.out.rfind(std::string("usage: matrix3d ") + command, 0), 0u) << run.out;
  }
}

struct ToolFailure {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  int status;
  std::string err;
};
void PrintTo(const ToolFailure& f, std::ostream* os) { *os << f.name; }

class ToolFails : public ::testing::TestWithParam<ToolFailure> {};

TEST_P(ToolFails, WithOneLineAndItsStatus) {
  const ToolFailure& f = GetParam();
  const ToolRun run = runTool(f.args, f.input);
  EXPECT_EQ(run.status, f.status);
  EXPECT_EQ(run.err, f.err);
  EXPECT_EQ(run.out, "");
}

const std::string kShort = fileWith("short", "1 0 0\n0 1 0\n0 0 1\n");
const std::string kBadField = fileWith("badfield", "1 0 0\n0 1 x\n0 0 1\n0 0 0");
const std::string kGood = fileWith("good", kPose);
const std::string kMissing = ::testing::TempDir() + "matrix3d_tool_no_such_file";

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
                    1,
                    "matrix3d: '2,5' is not a number\n"},
        ToolFailure{"bad_point",
                    {"apply", kGood},
                    "1 2 three\n",
                    1,
                    "matrix3d: standard input: line 1: expected three numbers \"x y z\"\n"},
        ToolFailure{"four_numbers",
                    {"apply", kGood},
                    "\n1 2 3 1\n",
                    1,
                    "matrix3d: standard input: line 2: more than three numbers\n"},
        ToolFailure{"directory",
                    {"invert", ::testing::TempDir()},
                    "",
                    1,
                    "matrix3d: cannot read " + ::testing::TempDir() + ": Is a directory\n"}),
    [](const ::testing::TestParamInfo<ToolFailure>& info) { return std::string(info.param.name); });

}  // namespace
