// Read errors and interrupted reads in the middle of a line: an interrupted
// read is retried, any other error is never taken for the end of a line.
// Windows' C runtime has no stream over functions of the program's own,
// and neither it nor WebAssembly has fork: the tests that need them are
// skipped there.
#if defined(_WIN32)
#define M3D_COOKIE_STREAMS 0
#else
#define M3D_COOKIE_STREAMS 1
#endif
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
#define M3D_FORK 0
#else
#define M3D_FORK 1
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "StringModule.h"
#include "bits.h"
#include "streams.h"

namespace {

// A stream over `content` whose read at byte `failAt` fails once with
// `error`, then goes on as if nothing had happened.
struct FailingSource {
  std::string content;
  size_t position;
  size_t failAt;
  int error;
  bool failed;
};

#if !M3D_COOKIE_STREAMS
FILE* streamFailingOnce(const std::string&, size_t, int) { return nullptr; }
#else
long readSource(FailingSource* source, char* buffer, size_t size) {
  if (!source->failed && source->position == source->failAt) {
    source->failed = true;
    errno = source->error;
    return -1;
  }
  // Never read past the failing byte before it has failed.
  size_t stop = source->content.size();
  if (!source->failed && source->failAt < stop) stop = source->failAt;
  const size_t n = std::min(size, stop - source->position);
  std::memcpy(buffer, source->content.data() + source->position, n);
  source->position += n;
  return static_cast<long>(n);
}

// The last source made: a process that ends during a read (a death test)
// leaves it reachable, not leaked.
FailingSource* gLastSource = nullptr;

FailingSource* newSource(const std::string& content, size_t failAt, int error) {
  return gLastSource = new FailingSource{content, 0, failAt, error, false};
}

#if defined(__GLIBC__) || defined(__EMSCRIPTEN__)
ssize_t cookieRead(void* cookie, char* buffer, size_t size) {
  return readSource(static_cast<FailingSource*>(cookie), buffer, size);
}
int cookieClose(void* cookie) {
  if (cookie == gLastSource) gLastSource = nullptr;
  delete static_cast<FailingSource*>(cookie);
  return 0;
}
FILE* streamFailingOnce(const std::string& content, size_t failAt, int error) {
  cookie_io_functions_t io = {cookieRead, nullptr, nullptr, cookieClose};
  return fopencookie(newSource(content, failAt, error), "r", io);
}
#else  // the BSDs and macOS
int cookieRead(void* cookie, char* buffer, int size) {
  return static_cast<int>(
      readSource(static_cast<FailingSource*>(cookie), buffer, static_cast<size_t>(size)));
}
int cookieClose(void* cookie) {
  if (cookie == gLastSource) gLastSource = nullptr;
  delete static_cast<FailingSource*>(cookie);
  return 0;
}
FILE* streamFailingOnce(const std::string& content, size_t failAt, int error) {
  return funopen(newSource(content, failAt, error), cookieRead, nullptr, nullptr, cookieClose);
}
#endif
#endif

const std::string kTwoLines = "1 2 3\n-4.5 5 6e1";

// The next line of the stream into s, as the readers take it (no prompt):
// nullptr at the end of the stream or on a failure.
const char* nextLine(char* s, FILE* stream) { return stringGetFromFile(s, "", stream, stdout, 1); }

TEST(GetFromFileReadError, InterruptedReadsAreRetriedAtEveryPosition) {
  if (!M3D_COOKIE_STREAMS) GTEST_SKIP() << "no stream over the program's own functions here";
  char s[STRING_LINE_CAPACITY];
  for (size_t at = 0; at <= kTwoLines.size(); at++) {
    SCOPED_TRACE("failing at " + std::to_string(at));
    FILE* stream = streamFailingOnce(kTwoLines, at, EINTR);
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(nextLine(s, stream), nullptr);
    EXPECT_STREQ(s, "1 2 3");
    ASSERT_NE(nextLine(s, stream), nullptr);
    EXPECT_STREQ(s, "-4.5 5 6e1");
    EXPECT_EQ(nextLine(s, stream), nullptr);
    EXPECT_FALSE(std::ferror(stream));
    std::fclose(stream);
  }
}

TEST(GetFromFileReadError, OtherErrorsGiveNoPartOfALine) {
  if (!M3D_COOKIE_STREAMS) GTEST_SKIP() << "no stream over the program's own functions here";
  char s[STRING_LINE_CAPACITY];
  for (size_t at = 0; at <= kTwoLines.size(); at++) {
    SCOPED_TRACE("failing at " + std::to_string(at));
    FILE* stream = streamFailingOnce(kTwoLines, at, EIO);
    ASSERT_NE(stream, nullptr);
    // The first line is whole when the failure lies past its newline.
    if (at > 5) {
      ASSERT_NE(nextLine(s, stream), nullptr);
      EXPECT_STREQ(s, "1 2 3");
    }
    errno = 0;
    EXPECT_EQ(nextLine(s, stream), nullptr);
    EXPECT_TRUE(std::ferror(stream));
    EXPECT_EQ(errno, EIO);
    std::fclose(stream);
  }
}

// A matrix file and what it reads as.
const char kMatrixFile[] =
    "       0.000000       -1.000000        0.000000 \n"
    "       1.000000        0.000000        0.000000 \n"
    "       0.000000        0.000000        1.000000 \n"
    "       2.000000        0.500000       -1.000000 ";

void expectedMatrix(Matrix3D m) {
  FILE* stream = streamWith(kMatrixFile);
  matrix3DFileRead(stream, m);
  std::fclose(stream);
}

// Inside the first line, at a newline, just after one, inside the last
// line, and at the end of the file (the last line ends there).
const std::vector<size_t> kFailurePositions = {0, 20, 48, 49, 120, 160, 194, 195};

TEST(FileReadReadError, InterruptedReadsGiveTheWholeMatrix) {
  if (!M3D_COOKIE_STREAMS) GTEST_SKIP() << "no stream over the program's own functions here";
  Matrix3D expected;
  expectedMatrix(expected);
  for (size_t at : kFailurePositions) {
    FILE* stream = streamFailingOnce(kMatrixFile, at, EINTR);
    ASSERT_NE(stream, nullptr);
    Matrix3D m;
    matrix3DFileRead(stream, m);
    EXPECT_MATRIX_BITS(m, expected) << "failing at " << at;
    std::fclose(stream);
  }
}

TEST(FileReadReadErrorDeathTest, AnyOtherErrorEndsTheProcessWithTheReason) {
  if (!M3D_COOKIE_STREAMS) GTEST_SKIP() << "no stream over the program's own functions here";
  for (size_t at : kFailurePositions) {
    M3D_EXPECT_EXIT(
        {
          FILE* stream = streamFailingOnce(kMatrixFile, at, EIO);
          Matrix3D m;
          matrix3DFileRead(stream, m);
        },
        ::testing::ExitedWithCode(1),
        ::testing::Eq("Matrix File cannot be read: " + std::string(std::strerror(EIO)) + "\n"))
        << "failing at " << at;
  }
}

// The checked reader returns 2 and the same reason, the matrix untouched.
TEST(FileReadReadError, CheckedReaderReturnsTheReason) {
  if (!M3D_COOKIE_STREAMS) GTEST_SKIP() << "no stream over the program's own functions here";
  for (size_t at : kFailurePositions) {
    FILE* stream = streamFailingOnce(kMatrixFile, at, EIO);
    ASSERT_NE(stream, nullptr);
    Matrix3D m, before;
    matrixSequence(m);
    matrixSequence(before);
    char message[256];
    EXPECT_EQ(matrix3DFileReadChecked(stream, m, message, sizeof message), 2) << "at " << at;
    EXPECT_EQ(std::string(message),
              "Matrix File cannot be read: " + std::string(std::strerror(EIO)));
    EXPECT_MATRIX_BITS(m, before);
    std::fclose(stream);
    // The lines reader, the same; and the line it stopped on.
    stream = streamFailingOnce(kMatrixFile, at, EIO);
    ASSERT_NE(stream, nullptr);
    float values[4][3] = {};
    char linesMessage[256];
    int line = 0;
    EXPECT_EQ(
        matrix3DFileReadLinesChecked(stream, 4, values, &line, linesMessage, sizeof linesMessage),
        2)
        << "at " << at;
    EXPECT_STREQ(linesMessage, message);
    EXPECT_EQ(line, 1 + std::count(kMatrixFile, kMatrixFile + at, '\n')) << "at " << at;
    EXPECT_EQ(values[0][0], 0.0f);
    std::fclose(stream);
  }
}

// The 4x4 reader reads its lines as the matrix file reader does: an
// interrupted read is retried, any other error is returned with its reason.
TEST(FileReadReadError, HomogeneousReaderRetriesInterruptedReads) {
  if (!M3D_COOKIE_STREAMS) GTEST_SKIP() << "no stream over the program's own functions here";
  const std::string text = "0 -1 0 10\n1 0 0 20\n0 0 1 30\n0 0 0 1\n";
  Matrix3D expected;
  FILE* plain = streamWith(text);
  ASSERT_EQ(matrix3DHomogeneousReadChecked(plain, expected, nullptr, 0), 0);
  std::fclose(plain);
  for (size_t at : {size_t{0}, size_t{9}, size_t{10}, size_t{30}, text.size() - 1}) {
    FILE* stream = streamFailingOnce(text, at, EINTR);
    ASSERT_NE(stream, nullptr);
    Matrix3D m;
    EXPECT_EQ(matrix3DHomogeneousReadChecked(stream, m, nullptr, 0), 0) << "EINTR at " << at;
    EXPECT_MATRIX_BITS(m, expected) << "EINTR at " << at;
    std::fclose(stream);
    stream = streamFailingOnce(text, at, EIO);
    char message[256];
    EXPECT_EQ(matrix3DHomogeneousReadChecked(stream, m, message, sizeof message), 2) << at;
    EXPECT_EQ(std::string(message),
              "Matrix File cannot be read: " + std::string(std::strerror(EIO)));
    std::fclose(stream);
  }
}

// (fdopen and dup are POSIX. WebAssembly's C library, musl, reads nothing
// from a stream whose error indicator is set, so that there a caller's
// stream in that state reads as a short file.)
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// A read-only stream over `content` whose error indicator is set, by a
// write that failed.
FILE* streamWithErrorIndicator(const std::string& content) {
  FILE* file = streamWith(content);
  FILE* readOnly = fdopen(dup(fileno(file)), "r");
  std::fclose(file);
  if (readOnly != nullptr) std::fputc('x', readOnly);
  return readOnly;
}

// The caller's error indicator (of an earlier failed write, say) is left as
// it is: the reader neither clears it nor takes it for a read error.
TEST(FileReadReadError, KeepsTheCallersErrorIndicator) {
  Matrix3D expected;
  expectedMatrix(expected);
  FILE* readOnly = streamWithErrorIndicator(kMatrixFile);
  ASSERT_NE(readOnly, nullptr);
  ASSERT_TRUE(std::ferror(readOnly));
  Matrix3D m;
  matrix3DFileRead(readOnly, m);
  EXPECT_MATRIX_BITS(m, expected);
  EXPECT_TRUE(std::ferror(readOnly));
  std::fclose(readOnly);
}

TEST(FileReadReadErrorDeathTest, ShortFileWithTheCallersErrorIndicatorIsWrong) {
  M3D_EXPECT_EXIT(
      {
        FILE* stream = streamWithErrorIndicator("1 0 0\n0 1 0\n");
        Matrix3D m;
        matrix3DFileRead(stream, m);
      },
      ::testing::ExitedWithCode(1), ::testing::Eq("Matrix File is Wrong!!\n"));
}

#endif

#if M3D_FORK
volatile sig_atomic_t gAlarms = 0;
void countAlarm(int) { gAlarms = gAlarms + 1; }

// A pipe fed a few bytes at a time while a timer signal, whose handler is
// installed without SA_RESTART, interrupts the blocked reads.
#endif

TEST(FileReadReadError, SlowPipeWithATimerSignalReadsWhole) {
#if !M3D_FORK
  GTEST_SKIP() << "no fork here";
#else
  Matrix3D expected;
  expectedMatrix(expected);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    close(fds[0]);
    const std::string text = kMatrixFile;
    for (size_t i = 0; i < text.size(); i += 13) {
      usleep(3000);
      const size_t n = std::min<size_t>(13, text.size() - i);
      if (write(fds[1], text.data() + i, n) != static_cast<ssize_t>(n)) _exit(1);
    }
    _exit(0);
  }
  close(fds[1]);
  struct sigaction action, previous;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = countAlarm;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read fails with EINTR
  ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
  gAlarms = 0;
  struct itimerval every500us = {{0, 500}, {0, 500}}, off = {{0, 0}, {0, 0}};
  setitimer(ITIMER_REAL, &every500us, nullptr);

  FILE* stream = fdopen(fds[0], "r");
  Matrix3D m;
  matrix3DFileRead(stream, m);

  setitimer(ITIMER_REAL, &off, nullptr);
  // A signal still pending (valgrind delivers them late) is dropped here,
  // before the previous action (by default: end the process) comes back.
  signal(SIGALRM, SIG_IGN);
  sigaction(SIGALRM, &previous, nullptr);
  std::fclose(stream);
  int status = 0;
  waitpid(writer, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Signals came while the reader waited (on a loaded machine several may
  // merge into one delivery, so only their coming is certain).
  EXPECT_GT(gAlarms, 0);
  EXPECT_MATRIX_BITS(m, expected);
#endif
}

// A line whose content fills the buffer (1023 bytes) ends in CR LF as it
// ends in LF: the CR is not taken for a byte past the buffer.
TEST(FileReadLineEnds, CrLfAfterAFullLineReadsLikeLf) {
  const std::string full = std::string(1023 - 5, ' ') + "1 2 3";
  ASSERT_EQ(full.size(), 1023u);
  for (const char* end : {"\n", "\r\n"}) {
    FILE* stream = streamWith(full + end + "0 1 0" + end + "0 0 1" + end + full + end);
    Matrix3D m;
    matrix3DFileRead(stream, m);
    std::fclose(stream);
    for (int k = 0; k < 3; k++) {
      EXPECT_FLOAT_BITS(m[k][0], k + 1.0f) << "line end " << (end[0] == '\r' ? "CR LF" : "LF");
      EXPECT_FLOAT_BITS(m[3][k], k + 1.0f) << "line end " << (end[0] == '\r' ? "CR LF" : "LF");
    }
  }
}

}  // namespace
