// Running a program as a user runs it: its arguments, its standard input
// (a file, a pipe, or none), what it writes and its exit status.
#ifndef MATRIX3D_TEST_TOOL_RUN_H
#define MATRIX3D_TEST_TOOL_RUN_H

#include <gtest/gtest.h>
#include <sys/types.h>

#include <ostream>
#include <string>
#include <vector>

struct ToolRun {
  int status;  // the exit status, -1 if the program did not exit
  std::string out, err;
};

// How the program's streams are set up, beyond the defaults: standard input
// a file holding `input`, standard output an empty file.
struct RunStreams {
  std::string input;
  bool inputThroughPipe = false;  // standard input a pipe fed `input`, then closed
  bool inputClosed = false;       // no standard input at all
  std::string outputBefore;       // what the output file holds before the run
  std::string directory;          // the working directory, if not this one
};

ToolRun runProgram(const char* program, const std::vector<std::string>& args,
                   const RunStreams& streams);

#ifdef MATRIX3D_TOOL
// The matrix3d tool (MATRIX3D_TOOL, given to the programs that test it) run
// with `args`, its streams set up as `streams` says.
inline ToolRun runTool(const std::vector<std::string>& args, const RunStreams& streams) {
  return runProgram(MATRIX3D_TOOL, args, streams);
}
// The tool run with `args`, `input` on its standard input.
inline ToolRun runTool(const std::vector<std::string>& args, const std::string& input = "") {
  RunStreams streams;
  streams.input = input;
  return runTool(args, streams);
}
#endif

// Runs `program` with `args`; `input` comes through a pipe, so the program
// cannot seek in it.
ToolRun runThroughPipe(const char* program, const std::vector<std::string>& args,
                       const std::string& input = "");

// A run that fails: with this status, this one line on standard error and
// nothing on standard output.
struct ToolFailure {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  int status;
  std::string err;
  bool inputClosed = false;  // no standard input at all
};
inline void PrintTo(const ToolFailure& f, std::ostream* os) { *os << f.name; }

// Whether the run failed so: with `status`, the one line `err` on standard
// error and nothing on standard output (what differs, if not).
::testing::AssertionResult failedWith(const ToolRun& run, int status, const std::string& err);
inline ::testing::AssertionResult failedAs(const ToolRun& run, const ToolFailure& f) {
  return failedWith(run, f.status, f.err);
}

// How a started program's streams are set up: standard input, output and
// error on the given descriptors (-1: this process's own), then the child
// closes those of `closed` (the other ends of its pipes, say; 0 closes its
// standard input).
struct ChildStreams {
  int in = -1, out = -1, err = -1;
  std::vector<int> closed;
  bool ignoreSigpipe = false;  // a write to a pipe with no reader fails with EPIPE
  std::string directory;       // the working directory, if not this one
};

// Starts `program` with `args`; the caller waits for it with exitStatusOf.
pid_t startProgram(const char* program, const std::vector<std::string>& args,
                   const ChildStreams& streams);

// Waits for the child: its exit status, -1 if it did not exit. Given a
// number of seconds, kills it if it runs longer: kStillRunning.
const int kStillRunning = -2;
int exitStatusOf(pid_t child, int seconds = 0);

// The argv of `program` with `args`, for execv (valid while args lives).
std::vector<char*> argvFor(const char* program, const std::vector<std::string>& args);

// Writes all of `bytes` to fd (SIGPIPE ignored: a reader that is gone is an
// error of the write, not the end of the test).
void writeAll(int fd, const std::string& bytes);

// A file at `path` holding `content`, removed when this process exits.
std::string fileAt(const std::string& path, const std::string& content);
// Such a file in the temporary directory, named for this process (CTest runs
// tests side by side).
std::string temporaryFileWith(const std::string& name, const std::string& content);

#endif
