// The matrix3d tool's streams: output after what the output file holds,
// input from pipes, FIFOs and long lines, failed writes, answers that do not
// wait for the end of the input.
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

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bits.h"
#include "pose.h"
#include "streams.h"
#include "tool_run.h"

namespace {

const char kIdentityText[] = "1 0 0\n0 1 0\n0 0 1\n0 0 0";

// Output goes where the output stands: after a header, or after the output
// of an earlier run into the same file.
TEST(ToolStreams, OutputGoesAfterWhatTheOutputHolds) {
  Matrix3D m;
  matrix3DInit(m);
  const std::string identity = writtenText(m);
  const std::string pose = temporaryFileWith("pose", kPose);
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
  const std::string pose = temporaryFileWith("pose", kPose);
  const std::string inverse = runTool({"invert", pose}).out;
  const std::string composed = runTool({"compose", pose, temporaryFileWith("shift", shift)}).out;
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
  EXPECT_EQ(run.out, "2.000000 0.000000 1.000000\n1.000000 1.000000 4.000000\n");
}

TEST(ToolStreams, MatrixFromAFifo) {
#if defined(_WIN32)
  GTEST_SKIP() << "no FIFOs on Windows";
#else
  const std::string fifo = ::testing::TempDir() + "matrix3d_tool_fifo_" + std::to_string(getpid());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  const std::string inverse = runTool({"invert", temporaryFileWith("pose", kPose)}).out;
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
  const std::string pose = temporaryFileWith("pose", kPose);
  const ToolRun run =
      runTool({"apply", pose}, std::string(5000, ' ') + "0 0 0\n" + std::string(70000, '\t') +
                                   "1\t1\t3" + std::string(3000, ' ') + "\r\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string(5000, ' ') + "2.000000 0.000000 1.000000\n" +
                         std::string(70000, '\t') + "1.000000\t1.000000\t4.000000" +
                         std::string(3000, ' ') + "\r\n");
}

// Point lines take numbers as matrix files do: hexadecimal, inf, commas.
TEST(ToolStreams, ApplyReadsNumbersAsMatrixFilesDo) {
  Matrix3D identity;
  matrix3DInit(identity);
  const std::string file = temporaryFileWith("identity", writtenText(identity));
  for (const char* sep : {" ", ",", ";", "\t"}) {
    const std::string s = sep;
    const ToolRun hex = runTool({"apply", file}, "0x1p3" + s + "-0x1.8p1" + s + " 1e1\n");
    const ToolRun decimal = runTool({"apply", file}, "8" + s + "-3" + s + " 10\n");
    EXPECT_EQ(hex.status, 0) << hex.err;
    EXPECT_EQ(hex.out, decimal.out);
    EXPECT_EQ(hex.out, "8.000000" + s + "-3.000000" + s + " 10.000000\n");
  }
}

// A point line of up to 64 MiB before its line end (LF or CR LF) is read;
// one byte more is refused.
TEST(ToolStreams, ApplyReadsLinesOfUpTo64MiB) {
  const std::string pose = temporaryFileWith("pose", kPose);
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
      EXPECT_EQ(run.out.substr(0, 27), "2.000000 0.000000 1.000000 ") << trace;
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
  EXPECT_EQ(run.out, writtenText(m));
  Matrix3D identity;
  matrix3DInit(identity);
  // A point of that text on the float path (float32 output) is read so
  // too; as text, a float cannot hold its digits, so it is a double point.
  const std::string identityFile = temporaryFileWith("identity", writtenText(identity));
  const ToolRun f32 =
      runTool({"apply", "--output", "f32", identityFile}, std::string(kText) + " 0 0\n");
  float x;
  ASSERT_EQ(f32.out.size(), 12u) << f32.err;
  std::memcpy(&x, f32.out.data(), sizeof x);
  EXPECT_FLOAT_BITS(x, 16777216.0f);
  EXPECT_EQ(runTool({"apply", identityFile}, std::string(kText) + " 0 0\n").out,
            "16777217.000000 0.000000 0.000000\n");
}

// Writing stops at the first failure, with status 1, however much input is
// still to come: standard input here is a pipe that stays open.
TEST(ToolStreams, ApplyStopsAtTheFirstFailedWrite) {
#if defined(_WIN32)
  GTEST_SKIP() << "no fork on Windows";
#else
  const std::string pose = temporaryFileWith("pose", kPose);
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
  const std::string pose = temporaryFileWith("pose", kPose);
  ChildStreams streams;
  streams.in = input[0];
  streams.out = output[1];
  streams.closed = {input[0], input[1], output[0], output[1]};
  const pid_t child = startProgram(MATRIX3D_TOOL, {"apply", pose}, streams);
  close(input[0]);
  close(output[1]);
  const std::string image = "2.000000 0.000000 1.000000\n";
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
  const ToolRun run = runTool({"compose", "-", temporaryFileWith("identity", kIdentityText)}, text);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, writtenText(m));
}

}  // namespace
