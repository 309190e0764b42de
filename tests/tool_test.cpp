// The matrix3d tool run as a user runs it: arguments, standard input, and
// what comes out on standard output, standard error and the exit status.
#include <fcntl.h>
#if defined(_WIN32)
#include <process.h>  // getpid
// No fork, FIFOs, /dev/stdin or /dev/full: the tests that need them are
// skipped there.
#else
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The tool run with `args`, its streams set up as `streams` says.
ToolRun runTool(const std::vector<std::string>& args, const RunStreams& streams) {
  return runProgram(MATRIX3D_TOOL, args, streams);
}

// Runs the tool with `args`, `input` on its standard input.
ToolRun runTool(const std::vector<std::string>& args, const std::string& input = "") {
  RunStreams streams;
  streams.input = input;
  return runTool(args, streams);
}

std::string fileWith(const std::string& name, const std::string& content) {
  return temporaryFileWith(name, content);
}

std::string fileText(Matrix3D m) { return writtenText(m); }

const char kIdentityText[] = "1 0 0\n0 1 0\n0 0 1\n0 0 0";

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
  // apply says how its point lines differ from matrix files, each of which
  // the cases above and below hold it to.
  run = runTool({"apply", "--help"});
  for (const char* rule : {"a fourth field is\nrefused", "blank lines are skipped",
                           "a NUL byte is refused", "hexadecimal"})
    EXPECT_NE(run.out.find(rule), std::string::npos) << rule << " in\n" << run.out;
}

// Output goes where the output stands: after a header, or after the output
// of an earlier run into the same file.
TEST(ToolStreams, OutputGoesAfterWhatTheOutputHolds) {
  Matrix3D m;
  matrix3DInit(m);
  const std::string identity = fileText(m);
  const std::string pose = fileWith("pose", kPose);
  const std::string inverse = runTool({"invert", pose}).out;
  RunStreams streams;
  for (const std::string& before : {std::string("# header\n"), identity}) {
    streams.outputBefore = before;
    ToolRun run = runTool({"identity"}, streams);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, before + identity);
    run = runTool({"invert", pose}, streams);
    EXPECT_EQ(run.out, before + inverse);
  }
}

// A matrix from a pipe is read once, as from a file: the first matrix of
// two, and a second use of standard input reads on after the first.
TEST(ToolStreams, MatrixFromAPipeReadsAsFromAFile) {
  const std::string shift = "1 0 0\n0 1 0\n0 0 1\n10 20 30";
  const std::string pose = fileWith("pose", kPose);
  const std::string inverse = runTool({"invert", pose}).out;
  const std::string composed = runTool({"compose", pose, fileWith("shift", shift)}).out;
  ASSERT_EQ(inverse.size(), 195u);
  RunStreams streams;
  streams.inputThroughPipe = true;
  streams.input = std::string(kPose) + "\n" + shift;
#if defined(_WIN32)
  for (const char* name : {"-"}) {  // no /dev/stdin
#else
  for (const char* name : {"-", "/dev/stdin"}) {
#endif
    ToolRun run = runTool({"invert", name}, streams);
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_EQ(run.out, inverse) << name;
  }
  ToolRun run = runTool({"compose", "-", "-"}, streams);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, composed);
  // The matrix, then the points, all from standard input.
  streams.input = std::string(kPose) + "\n0 0 0\n1 1 3\n";
  run = runTool({"apply", "-"}, streams);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "       2.000000        0.000000        1.000000 \n"
            "       1.000000        1.000000        4.000000 \n");
}

TEST(ToolStreams, MatrixFromAFifo) {
#if defined(_WIN32)
  GTEST_SKIP() << "no FIFOs on Windows";
#else
  const std::string fifo = ::testing::TempDir() + "matrix3d_tool_fifo_" + std::to_string(getpid());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  const std::string inverse = runTool({"invert", fileWith("pose", kPose)}).out;
  FILE* out = std::tmpfile();
  ChildStreams streams;
  streams.out = fileno(out);
  const pid_t child = startProgram(MATRIX3D_TOOL, {"invert", fifo}, streams);
  // Opens the writing end once the tool has opened the reading end.
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < 1000; tries++) {
    fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) usleep(5000);
  }
  ASSERT_GE(fd, 0) << "the tool did not open the FIFO";
  fcntl(fd, F_SETFL, 0);
  writeAll(fd, kPose);
  close(fd);
  const int status = exitStatusOf(child);
  std::remove(fifo.c_str());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(streamContent(out), inverse);
  std::fclose(out);
#endif
}

// Lines longer than any buffer are read and checked whole.
TEST(ToolStreams, ApplyReadsLongLinesWhole) {
  const std::string pose = fileWith("pose", kPose);
  const ToolRun run =
      runTool({"apply", pose}, std::string(5000, ' ') + "0 0 0\n" + std::string(70000, '\t') +
                                   "1\t1\t3" + std::string(3000, ' ') + "\r\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "       2.000000        0.000000        1.000000 \n"
            "       1.000000        1.000000        4.000000 \n");
}

// Point lines take numbers as matrix files do: hexadecimal, inf, commas.
TEST(ToolStreams, ApplyReadsNumbersAsMatrixFilesDo) {
  Matrix3D identity;
  matrix3DInit(identity);
  const std::string file = fileWith("identity", fileText(identity));
  const ToolRun hex = runTool({"apply", file}, "0x1p3,-0x1.8p1\t1e1\n");
  const ToolRun decimal = runTool({"apply", file}, "8 -3 10\n");
  EXPECT_EQ(hex.status, 0) << hex.err;
  EXPECT_EQ(hex.out, decimal.out);
}

// A point line of up to 64 MiB before its line end (LF or CR LF) is read;
// one byte more is refused.
TEST(ToolStreams, ApplyReadsLinesOfUpTo64MiB) {
  const std::string pose = fileWith("pose", kPose);
  const size_t limit = size_t{64} << 20;
  struct Case {
    size_t length;
    const char* end;
    bool read;
  };
  for (const Case& c : {Case{limit, "\n", true}, Case{limit, "\r\n", true}, Case{limit, "", true},
                        Case{limit + 1, "\n", false}, Case{limit + 1, "", false}}) {
    std::string line = "0 0 0";
    line.resize(c.length, ' ');
    // "": the last line, without a line end.
    const ToolRun run = runTool({"apply", pose}, line + c.end + (*c.end ? "1 1 3\n" : ""));
    const std::string trace = std::to_string(c.length) + " bytes, then \"" + c.end + "\"";
    if (c.read) {
      EXPECT_EQ(run.status, 0) << trace << ": " << run.err;
      EXPECT_EQ(run.out.substr(0, 48), "       2.000000        0.000000        1.000000 ") << trace;
    } else {
      EXPECT_EQ(run.status, 1) << trace;
      EXPECT_EQ(run.err, "matrix3d: standard input: line 1: cannot read: line longer than 64 MiB\n")
          << trace;
      EXPECT_EQ(run.out, "") << trace;
    }
  }
}

// A number given as an argument is read as the same text in a file is: as
// a double, then rounded to float (16777217.000000001 -> 16777216, not the
// 16777218 that rounding the text straight to float gives).
TEST(ToolStreams, ArgumentsAreReadAsFilesAre) {
  const char kText[] = "16777217.000000001";
  Matrix3D m;
  FILE* file = streamWith(std::string("1 0 0\n0 1 0\n0 0 1\n") + kText + " 0 0");
  matrix3DFileRead(file, m);
  std::fclose(file);
  EXPECT_FLOAT_BITS(m[3][0], 16777216.0f);
  const ToolRun run = runTool({"identity", "--translate", kText, "0", "0"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, fileText(m));
  Matrix3D identity;
  matrix3DInit(identity);
  EXPECT_EQ(
      runTool({"apply", fileWith("identity", fileText(identity))}, std::string(kText) + " 0 0\n")
          .out,
      run.out.substr(147) + "\n");
}

// Writing stops at the first failure, with status 1, however much input is
// still to come: standard input here is a pipe that stays open.
TEST(ToolStreams, ApplyStopsAtTheFirstFailedWrite) {
#if defined(_WIN32)
  GTEST_SKIP() << "no fork on Windows";
#else
  const std::string pose = fileWith("pose", kPose);
  std::string points;
  for (int i = 0; i < 20000; i++) points += "1 2 3\n";
  for (const bool closedPipe : {false, true}) {
    int input[2], output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    FILE* err = std::tmpfile();
    const int full = open("/dev/full", O_WRONLY);
    ChildStreams streams;
    streams.in = input[0];
    streams.out = closedPipe ? output[1] : full;
    streams.err = fileno(err);
    streams.closed = {input[0], input[1], output[0], output[1], full};
    streams.ignoreSigpipe = closedPipe;  // writes fail with EPIPE
    const pid_t child = startProgram(MATRIX3D_TOOL, {"apply", pose}, streams);
    close(full);
    close(input[0]);
    close(output[0]);  // nobody reads the output
    close(output[1]);
    writeAll(input[1], points);
    const int status = exitStatusOf(child, 10);
    close(input[1]);
    EXPECT_NE(status, kStillRunning) << "still reading after the output failed";
    EXPECT_EQ(status, 1);
    EXPECT_EQ(streamContent(err), std::string("matrix3d: cannot write the output: ") +
                                      std::strerror(closedPipe ? EPIPE : ENOSPC) + "\n");
    std::fclose(err);
  }
#endif
}

// Points fed one at a time through a pipe get each image before the input
// ends: what is pending goes out before the tool waits for more.
TEST(ToolStreams, ApplyAnswersEachPointBeforeTheNextArrives) {
#if defined(_WIN32)
  GTEST_SKIP() << "no fork on Windows";
#else
  int input[2], output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  const std::string pose = fileWith("pose", kPose);
  ChildStreams streams;
  streams.in = input[0];
  streams.out = output[1];
  streams.closed = {input[0], input[1], output[0], output[1]};
  const pid_t child = startProgram(MATRIX3D_TOOL, {"apply", pose}, streams);
  close(input[0]);
  close(output[1]);
  const std::string image = "       2.000000        0.000000        1.000000 \n";
  for (int point = 0; point < 2; point++) {
    writeAll(input[1], "0 0 0\n");
    std::string got;
    while (got.size() < image.size()) {
      struct pollfd ready = {output[0], POLLIN, 0};
      if (poll(&ready, 1, 10000) != 1) break;
      char chunk[256];
      const ssize_t n = read(output[0], chunk, sizeof chunk);
      if (n <= 0) break;
      got.append(chunk, static_cast<size_t>(n));
    }
    EXPECT_EQ(got, image) << "point " << point + 1;
  }
  close(input[1]);
  close(output[0]);
  EXPECT_EQ(exitStatusOf(child), 0);
#endif
}

TEST(ToolStreams, HelpIntoAFullDeviceFails) {
#if defined(_WIN32)
  GTEST_SKIP() << "no fork or /dev/full on Windows";
#else
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"apply", "--help"}, {"--version"}, {"format"}}) {
    ChildStreams streams;
    streams.out = open("/dev/full", O_WRONLY);
    streams.err = open("/dev/null", O_WRONLY);
    streams.closed = {streams.out, streams.err};
    const pid_t child = startProgram(MATRIX3D_TOOL, args, streams);
    close(streams.out);
    close(streams.err);
    EXPECT_EQ(exitStatusOf(child), 1) << args[0];
  }
#endif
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
  EXPECT_EQ(run.out, "       2.000000        0.000000        1.000000 \n");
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

// The tool reads every file the library reads, to the same matrix, and
// refuses with one line (its own, naming the file) every file the library
// refuses.
class ToolReadsAsTheLibrary : public ::testing::TestWithParam<FileCase> {};

TEST_P(ToolReadsAsTheLibrary, EveryFileOfTheReadersTable) {
  const FileCase& fc = GetParam();
  const std::string path = fileWith(std::string("case_") + fc.name, fc.content);
  const ToolRun run = runTool({"describe", path});
  if (fc.error == nullptr) {
    Matrix3D m, identity;
    expectedMatrixOf(fc, m);
    matrix3DInit(identity);
    matrix3DMultiplyInv(identity, m);  // what compose computes
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(runTool({"compose", path, fileWith("identity", kIdentityText)}).out,
              writtenExactText(m));
  } else {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("matrix3d: " + path + ": ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ToolReadsAsTheLibrary, ::testing::ValuesIn(fileCases()),
                         ByCaseName());

// A matrix file line of any length: the library reads its first 1023 bytes,
// and so does the tool, past the 64 MiB it takes of a point line.
TEST(ToolStreams, MatrixFileLinesOfAnyLength) {
  const std::string tail(size_t{65} << 20, ' ');
  const std::string text = std::string(kPose).insert(48, tail + "junk");
  Matrix3D m, identity;
  FILE* f = streamWith(text);
  matrix3DFileRead(f, m);
  std::fclose(f);
  matrix3DInit(identity);
  matrix3DMultiplyInv(identity, m);
  const ToolRun run = runTool({"compose", "-", fileWith("identity", kIdentityText)}, text);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, fileText(m));
}

class ToolFails : public ::testing::TestWithParam<ToolFailure> {};

TEST_P(ToolFails, WithOneLineAndItsStatus) {
  const ToolFailure& f = GetParam();
  RunStreams streams;
  streams.input = f.input;
  streams.inputClosed = f.inputClosed;
  const ToolRun run = runTool(f.args, streams);
  EXPECT_EQ(run.status, f.status);
  EXPECT_EQ(run.err, f.err);
  EXPECT_EQ(run.out, "");
}

const std::string kShort = fileWith("short", "1 0 0\n0 1 0\n0 0 1\n");
const std::string kBadField = fileWith("badfield", "1 0 0\n0 1 x\n0 0 1\n0 0 0");
const std::string kGood = fileWith("good", kPose);
const std::string kMissing = ::testing::TempDir() + "matrix3d_tool_no_such_file";
// Longer than any cut a message might make: 400 bytes.
std::string longMissingPath() {
  std::string path = ::testing::TempDir() + "matrix3d_tool_no_such_directory";
  while (path.size() < 400) path += "/deeper";
  return path;
}
const std::string kLongMissing = longMissingPath();
#if defined(_WIN32)
// Windows does not open a directory as a file.
const std::string kDirectoryAsMatrix =
    "matrix3d: cannot open " + ::testing::TempDir() + ": Permission denied\n";
const std::string kDirectoryAsPoints = kDirectoryAsMatrix;
#else
const std::string kDirectoryAsMatrix =
    "matrix3d: cannot read " + ::testing::TempDir() + ": Is a directory\n";
const std::string kDirectoryAsPoints =
    "matrix3d: " + ::testing::TempDir() + ": line 1: cannot read: Is a directory\n";
#endif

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
        ToolFailure{"bad_point",
                    {"apply", kGood},
                    "1 2 three\n",
                    1,
                    "matrix3d: standard input: line 1, field 3 is not a number\n"},
        ToolFailure{"four_numbers",
                    {"apply", kGood},
                    "\n1 2 3 1\n",
                    1,
                    "matrix3d: standard input: line 2: more than three numbers\n"},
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
        ToolFailure{"fourth_number_past_a_long_run_of_blanks",
                    {"apply", kGood},
                    "1 2 3" + std::string(2000, ' ') + "4\n",
                    1,
                    "matrix3d: standard input: line 1: more than three numbers\n"},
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
