#include "tool_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "streams.h"

std::vector<char*> argvFor(const char* program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

void writeAll(int fd, const std::string& bytes) {
  void (*previous)(int) = signal(SIGPIPE, SIG_IGN);
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  signal(SIGPIPE, previous);
}

ToolRun runProgram(const char* program, const std::vector<std::string>& args,
                   const RunStreams& streams) {
  FILE* in = streamWith(streams.input);
  std::rewind(in);
  int inputPipe[2] = {-1, -1};
  if (streams.inputThroughPipe && pipe(inputPipe) != 0) std::abort();
  FILE* out = streamWith(streams.outputBefore);  // positioned at its end
  FILE* err = std::tmpfile();
  const pid_t child = fork();
  if (child == 0) {
    if (streams.inputClosed) {
      close(0);
    } else if (streams.inputThroughPipe) {
      dup2(inputPipe[0], 0);
      close(inputPipe[0]);
      close(inputPipe[1]);
    } else {
      dup2(fileno(in), 0);
    }
    dup2(fileno(out), 1);
    dup2(fileno(err), 2);
    if (!streams.directory.empty() && chdir(streams.directory.c_str()) != 0) _exit(126);
    execv(program, argvFor(program, args).data());
    _exit(127);
  }
  if (streams.inputThroughPipe) {
    close(inputPipe[0]);
    writeAll(inputPipe[1], streams.input);
    close(inputPipe[1]);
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

ToolRun runThroughPipe(const char* program, const std::vector<std::string>& args,
                       const std::string& input) {
  RunStreams streams;
  streams.input = input;
  streams.inputThroughPipe = true;
  return runProgram(program, args, streams);
}

namespace {

std::vector<std::string>& madeFiles() {
  static std::vector<std::string> files;
  return files;
}
void removeMadeFiles() {
  for (const std::string& path : madeFiles()) std::remove(path.c_str());
}

}  // namespace

std::string fileAt(const std::string& path, const std::string& content) {
  if (madeFiles().empty()) std::atexit(removeMadeFiles);
  madeFiles().push_back(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
  return path;
}

std::string temporaryFileWith(const std::string& name, const std::string& content) {
  return fileAt(::testing::TempDir() + "matrix3d_run_" + std::to_string(getpid()) + "_" + name,
                content);
}
