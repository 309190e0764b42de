/*
 * Runs a program as a child process with its standard streams on temporary files, or its input on
 * a pipe, and returns its exit status with what it wrote. Output goes to files, not pipes, so the
 * child cannot stall on a full pipe while the parent still feeds its input or waits; the files are
 * read back once it has ended. The Windows half does this in one function, while the POSIX half
 * builds runProgram from startProgram and exitStatusOf, which tests also call directly for streams
 * of their own. Input files made with fileAt go on one process-wide list, which an exit handler
 * removes.
 */
#include "tool_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "streams.h"

// The closing null pointer is how execv finds the end of the list. The pointers go into `program`
// and the strings of `args`, nothing is copied; const_cast only fits execv's parameter type.
std::vector<char*> argvFor(const char* program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

#if defined(_WIN32)

void writeAll(int fd, const std::string& bytes) {
  // _write may take fewer bytes than offered, so each turn goes on from `done`; an error or a
  // count of 0 ends the loop.
  for (size_t done = 0; done < bytes.size();) {
    const int n = _write(fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

namespace {

// One argument as the child's C runtime splits its command line back.
std::string quoted(const std::string& arg) {
  // An empty argument has to be quoted too, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string q = "\"";
  for (size_t i = 0;; i++) {
    // Backslashes stand for themselves except in a run just before a quote, so each run is counted
    // first and written once it is known what follows.
    size_t backslashes = 0;
    while (i < arg.size() && arg[i] == '\\') i++, backslashes++;
    if (i == arg.size()) {
      q.append(backslashes * 2, '\\');
      break;
    }
    // Before a quote the run is doubled and one more backslash escapes the quote itself: a\"b,
    // with a run of 1, gets 2 * 1 + 1 = 3 backslashes before its quote.
    q.append(arg[i] == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    q += arg[i];
  }
  return q + "\"";
}

// A copy of the stream's handle that a child can inherit; the caller closes it. Both handles share
// one file position, so the child starts where the stream stands.
HANDLE inheritable(FILE* stream) {
  HANDLE copy = nullptr;
  DuplicateHandle(GetCurrentProcess(), reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))),
                  GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS);
  return copy;
}

}  // namespace

ToolRun runProgram(const char* program, const std::vector<std::string>& args,
                   const RunStreams& streams) {
  FILE* in = streamWith(streams.input);
  std::rewind(in);
  FILE* out = streamWith(streams.outputBefore);  // positioned at its end
  FILE* err = temporaryStream();
  STARTUPINFOA start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  HANDLE pipeWrite = nullptr;
  if (streams.inputClosed) {
    start.hStdInput = nullptr;
  } else if (streams.inputThroughPipe) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(&start.hStdInput, &pipeWrite, &inherit, 0)) std::abort();
    // CreatePipe made both ends inheritable. The child must not get the write end, or it would
    // hold its own input open and never see the end of it.
    SetHandleInformation(pipeWrite, HANDLE_FLAG_INHERIT, 0);
  } else {
    start.hStdInput = inheritable(in);
  }
  start.hStdOutput = inheritable(out);
  start.hStdError = inheritable(err);
  std::string line = quoted(program);
  for (const std::string& a : args) line += " " + quoted(a);
  PROCESS_INFORMATION child{};
  // A few tries: under wine on a loaded machine a start now and then fails
  // for want of resources, which is not what any test is about.
  bool started = false;
  for (int attempt = 0; attempt < 3 && !started; attempt++) {
    if (attempt > 0) Sleep(200);
    started = CreateProcessA(program, &line[0], nullptr, nullptr, TRUE, 0, nullptr,
                             streams.directory.empty() ? nullptr : streams.directory.c_str(),
                             &start, &child) != 0;
  }
  // The child has its own handles by now. With the read end closed here, writing to a child that
  // has gone fails instead of blocking.
  for (HANDLE h : {start.hStdInput, start.hStdOutput, start.hStdError})
    if (h != nullptr) CloseHandle(h);
  DWORD status = static_cast<DWORD>(-1);
  if (started) {
    if (pipeWrite != nullptr) {
      for (size_t done = 0; done < streams.input.size();) {
        DWORD n = 0;
        if (!WriteFile(pipeWrite, streams.input.data() + done,
                       static_cast<DWORD>(streams.input.size() - done), &n, nullptr) ||
            n == 0)
          break;
        done += n;
      }
    }
    // Closing the write end is the child's end of input, so it has to come before the wait: a
    // child that reads to the end would otherwise never exit.
    if (pipeWrite != nullptr) CloseHandle(pipeWrite);
    WaitForSingleObject(child.hProcess, INFINITE);
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
  } else if (pipeWrite != nullptr) {
    CloseHandle(pipeWrite);
  }
  ToolRun run{started ? static_cast<int>(status) : -1, streamContent(out), streamContent(err)};
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return run;
}

#else

void writeAll(int fd, const std::string& bytes) {
  // The disposition belongs to the whole process, so the previous one is put back after the loop.
  void (*previous)(int) = signal(SIGPIPE, SIG_IGN);
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  signal(SIGPIPE, previous);
}

pid_t startProgram(const char* program, const std::vector<std::string>& args,
                   const ChildStreams& streams) {
  const pid_t child = fork();
  // The parent leaves here with the child's pid, or with -1 if fork failed; only the child goes
  // on.
  if (child != 0) return child;
  const int targets[3] = {streams.in, streams.out, streams.err};
  for (int fd = 0; fd < 3; fd++)
    if (targets[fd] >= 0) dup2(targets[fd], fd);
  // Closing comes after dup2: the copies on 0 to 2 stay open when the descriptors they were made
  // from are closed.
  for (int fd : streams.closed) close(fd);
  // An ignored signal stays ignored across execv, whereas a handler would not survive it.
  if (streams.ignoreSigpipe) signal(SIGPIPE, SIG_IGN);
  // _exit, not exit: the child must not run the parent's exit handlers, which would remove the
  // files of fileAt while the parent still uses them.
  if (!streams.directory.empty() && chdir(streams.directory.c_str()) != 0) _exit(126);
  // execv returns only on failure, hence 127 after it. A relative `program` is looked up from the
  // directory just entered.
  execv(program, argvFor(program, args).data());
  _exit(127);
}

int exitStatusOf(pid_t child, int seconds) {
  int wstatus = 0;
  // With no limit this blocks until the child ends; with one it returns 0 while the child runs,
  // and the loop asks again every 10 ms, so 10 seconds are 1000 tries.
  pid_t done = waitpid(child, &wstatus, seconds > 0 ? WNOHANG : 0);
  for (int tries = 0; done == 0 && tries < seconds * 100; tries++) {
    usleep(10000);
    done = waitpid(child, &wstatus, WNOHANG);
  }
  if (done == 0) {
    kill(child, SIGKILL);
    // The killed child is still waited for, so that no zombie is left.
    waitpid(child, &wstatus, 0);
    return kStillRunning;
  }
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

ToolRun runProgram(const char* program, const std::vector<std::string>& args,
                   const RunStreams& streams) {
  FILE* in = streamWith(streams.input);
  // The child shares this file's offset, and streamWith leaves it at the end, where there would be
  // nothing to read.
  std::rewind(in);
  int inputPipe[2] = {-1, -1};
  if (streams.inputThroughPipe && pipe(inputPipe) != 0) std::abort();
  FILE* out = streamWith(streams.outputBefore);  // positioned at its end
  FILE* err = std::tmpfile();
  ChildStreams child;
  child.out = fileno(out);
  child.err = fileno(err);
  child.directory = streams.directory;
  if (streams.inputClosed) {
    child.closed = {0};
  } else if (streams.inputThroughPipe) {
    child.in = inputPipe[0];
    // The read end already stands on descriptor 0. A write end left open in the child would keep
    // its input from ever ending.
    child.closed = {inputPipe[0], inputPipe[1]};
  } else {
    child.in = fileno(in);
  }
  const pid_t started = startProgram(program, args, child);
  if (streams.inputThroughPipe) {
    // With no reader left in this process, writeAll gets an error when the child has gone, and
    // does not block on a full pipe.
    close(inputPipe[0]);
    writeAll(inputPipe[1], streams.input);
    close(inputPipe[1]);
  }
  // Braced initialisers run from left to right, so the child has ended before its output is read.
  ToolRun run{exitStatusOf(started), streamContent(out), streamContent(err)};
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return run;
}

#endif

ToolRun runThroughPipe(const char* program, const std::vector<std::string>& args,
                       const std::string& input) {
  RunStreams streams;
  streams.input = input;
  streams.inputThroughPipe = true;
  return runProgram(program, args, streams);
}

namespace {

// Built on first use, so that fileAt also works from the initialisers of other files' globals,
// before main.
std::vector<std::string>& madeFiles() {
  static std::vector<std::string> files;
  return files;
}
void removeMadeFiles() {
  for (const std::string& path : madeFiles()) std::remove(path.c_str());
}

}  // namespace

std::string fileAt(const std::string& path, const std::string& content) {
  // Registered once, with the first file. The call to madeFiles() before it has already built the
  // list, so at exit the handler runs before the list is destroyed.
  if (madeFiles().empty()) std::atexit(removeMadeFiles);
  madeFiles().push_back(path);
  // Binary mode keeps line ends as given on Windows too, which tests of CR and LF rely on.
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
  return path;
}

std::string temporaryFileWith(const std::string& name, const std::string& content) {
  return fileAt(::testing::TempDir() + "matrix3d_run_" + std::to_string(getpid()) + "_" + name,
                content);
}

::testing::AssertionResult failedWith(const ToolRun& run, int status, const std::string& err) {
  if (run.status == status && run.err == err && run.out.empty())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "status " << run.status << " (expected " << status
         << ")\nstandard error: " << ::testing::PrintToString(run.err)
         << "\nexpected: " << ::testing::PrintToString(err)
         << "\nstandard output: " << ::testing::PrintToString(run.out) << " (expected none)";
}
