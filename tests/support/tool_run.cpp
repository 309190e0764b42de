#include "tool_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "streams.h"

ToolRun runThroughPipe(const char* program, const std::vector<std::string>& args,
                       const std::string& input) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {-1, "", "pipe failed"};
  FILE* out = std::tmpfile();
  FILE* err = std::tmpfile();
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[0], 0);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    dup2(fileno(out), 1);
    dup2(fileno(err), 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program, argv.data());
    _exit(127);
  }
  close(pipeEnds[0]);
  // The program may exit before it reads everything: no SIGPIPE for that.
  signal(SIGPIPE, SIG_IGN);
  for (size_t done = 0; done < input.size();) {
    const ssize_t n = write(pipeEnds[1], input.data() + done, input.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(pipeEnds[1]);
  int wstatus = 0;
  waitpid(child, &wstatus, 0);
  ToolRun run{WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, streamContent(out),
              streamContent(err)};
  std::fclose(out);
  std::fclose(err);
  return run;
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

std::string temporaryFileWith(const std::string& name, const std::string& content) {
  const std::string path =
      ::testing::TempDir() + "matrix3d_run_" + std::to_string(getpid()) + "_" + name;
  if (madeFiles().empty()) std::atexit(removeMadeFiles);
  madeFiles().push_back(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
  return path;
}
