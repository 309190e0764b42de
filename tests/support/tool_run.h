// Running a program as a user runs it: its arguments, its standard input
// (a file, a pipe, or none), what it writes and its exit status.
#ifndef MATRIX3D_TEST_TOOL_RUN_H
#define MATRIX3D_TEST_TOOL_RUN_H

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

// Runs `program` with `args`; `input` comes through a pipe, so the program
// cannot seek in it.
ToolRun runThroughPipe(const char* program, const std::vector<std::string>& args,
                       const std::string& input = "");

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
