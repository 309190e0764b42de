// Running a program as a user runs it, its standard input a pipe.
#ifndef MATRIX3D_TEST_TOOL_RUN_H
#define MATRIX3D_TEST_TOOL_RUN_H

#include <string>
#include <vector>

struct ToolRun {
  int status;  // the exit status, -1 if the program did not exit
  std::string out, err;
};

// Runs `program` with `args`; `input` comes through a pipe, so the program
// cannot seek in it.
ToolRun runThroughPipe(const char* program, const std::vector<std::string>& args,
                       const std::string& input = "");

// A file in the temporary directory holding `content`, named for this
// process (CTest runs tests side by side) and removed when it exits.
std::string temporaryFileWith(const std::string& name, const std::string& content);

#endif
