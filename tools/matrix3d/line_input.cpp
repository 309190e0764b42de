#include "line_input.h"

#include <fcntl.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

#include "tool.h"

namespace {

const size_t kBlock = size_t{1} << 16;

// The descriptor calls: POSIX's, or the C runtime's on Windows (MSVC has no
// unistd.h and no ssize_t; _read takes at most INT_MAX bytes).
#if defined(_WIN32)
int openForReading(const char* path) { return _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT); }
long long readSome(int fd, char* dst, size_t size) {
  return _read(fd, dst, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}
void closeDescriptor(int fd) { _close(fd); }
bool isTerminal(int fd) { return _isatty(fd) != 0; }
#else
int openForReading(const char* path) { return open(path, O_RDONLY | O_CLOEXEC); }
long long readSome(int fd, char* dst, size_t size) { return read(fd, dst, size); }
void closeDescriptor(int fd) { close(fd); }
bool isTerminal(int fd) { return isatty(fd) != 0; }
#endif

bool gQuiet = false;
size_t gShownWidth = 0;  // of the progress line on the terminal, 0 if none

double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void clearProgress() {
  if (gShownWidth == 0) return;
  std::fprintf(stderr, "\r%*s\r", static_cast<int>(gShownWidth), "");
  std::fflush(stderr);
  gShownWidth = 0;
}

bool progressWanted() {
  static const bool wanted = isTerminal(2);
  return wanted && !gQuiet;
}

LineInput& standardInput() {
  static LineInput input(0, inputName(kStandardInput), false);
  return input;
}

}  // namespace

void quietProgress() { gQuiet = true; }

LineInput::LineInput(int fd, std::string name, bool owned)
    : fd_(fd), name_(std::move(name)), owned_(owned), buffer_(kBlock + 1) {
  struct stat st;
  if (fstat(fd, &st) == 0 && (st.st_mode & S_IFMT) == S_IFREG)
    size_ = static_cast<long long>(st.st_size);
  // Not for input typed at a terminal: the line would run through it.
  if (progressWanted() && !isTerminal(fd)) started_ = now();
}

LineInput::~LineInput() {
  clearProgress();
  if (owned_) closeDescriptor(fd_);
}

void LineInput::progress() {
  if (started_ < 0 || !progressWanted()) return;
  const double t = now();
  if (t - started_ < 1 || t - shown_ < 0.25) return;
  shown_ = t;
  gBeforeMessage = clearProgress;
  const double mib = static_cast<double>(bytes_) / (1 << 20);
  char text[200];
  int n;
  if (size_ > 0)
    n = std::snprintf(text, sizeof text, "matrix3d: %s: %.0f%% (%.1f of %.1f MiB)", name_.c_str(),
                      100.0 * static_cast<double>(bytes_) / static_cast<double>(size_), mib,
                      static_cast<double>(size_) / (1 << 20));
  else
    n = std::snprintf(text, sizeof text, "matrix3d: %s: %llu point%s (%.1f MiB)", name_.c_str(),
                      points_, points_ == 1 ? "" : "s", mib);
  if (n < 0) return;
  const size_t width =
      static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1;
  // Blanks over the rest of a longer line shown before.
  std::fprintf(stderr, "\r%s%*s", text,
               static_cast<int>(gShownWidth > width ? gShownWidth - width : 0), "");
  std::fflush(stderr);
  if (width > gShownWidth) gShownWidth = width;
}

std::string LineInput::failure() const {
  if (tooLong_) return "line longer than " + std::to_string(kMaxLine >> 20) + " MiB";
  return std::strerror(error_);
}

bool LineInput::fill() {
  if (begin_ > 0) {
    // Move the unfinished line to the front, then read after it.
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // No LF in the unread bytes: kMaxLine of them, and a CR of a CR LF, are
  // still a line.
  if (end_ > kMaxLine + 1) {
    tooLong_ = true;
    return false;
  }
  if (buffer_.size() - end_ < kBlock + 1) {
    buffer_.resize(end_ + kBlock + 1);  // one byte more, for the NUL
  }
  for (;;) {
    const long long got = readSome(fd_, buffer_.data() + end_, buffer_.size() - 1 - end_);
    if (got > 0) {
      end_ += static_cast<size_t>(got);
      bytes_ += static_cast<unsigned long long>(got);
      progress();
      return true;
    }
    if (got == 0) {
      atEnd_ = true;
      clearProgress();
      return false;
    }
    if (errno != EINTR) {
      error_ = errno;
      return false;
    }
  }
}

bool LineInput::lineReady() {
  if (lf_ == nullptr) {
    const char* start = buffer_.data() + begin_;
    lf_ = static_cast<const char*>(std::memchr(start + scanned_, '\n', end_ - begin_ - scanned_));
    if (lf_ == nullptr) scanned_ = end_ - begin_;
  }
  return lf_ != nullptr || atEnd_ || failed();
}

bool LineInput::startsWith(const char* prefix) {
  const size_t n = std::strlen(prefix);
  lf_ = nullptr;  // fill may move the bytes
  scanned_ = 0;
  for (;;) {
    const size_t held = end_ - begin_;
    if (std::memcmp(buffer_.data() + begin_, prefix, held < n ? held : n) != 0) return false;
    if (held >= n) return true;
    if (!fill()) return false;
  }
}

bool LineInput::next(char** line, size_t* length) {
  while (!lineReady()) {
    if (!fill()) break;
  }
  char* const start = buffer_.data() + begin_;  // fill may have moved the bytes
  size_t size;
  newline_ = lf_ != nullptr;
  if (lf_ != nullptr) {
    size = static_cast<size_t>(lf_ - start);
    begin_ += size + 1;
  } else {
    // The end or a failure; at the end, a last line without a newline.
    if (failed() || end_ == begin_) return false;
    size = end_ - begin_;
    begin_ = end_;
  }
  if (size > kMaxLine + (size > 0 && start[size - 1] == '\r')) {
    tooLong_ = true;
    return false;
  }
  start[size] = '\0';
  lf_ = nullptr;
  scanned_ = 0;
  *line = start;
  *length = size;
  lines_++;
  return true;
}

bool LineInput::nextPrefix(char** line, size_t* length, size_t keep, bool* longer) {
  *longer = false;
  while (!lineReady()) {
    if (end_ - begin_ > keep) {
      end_ = begin_ + keep;  // the bytes past `keep` go, and no LF was among them
      scanned_ = keep;
      *longer = true;
    }
    if (!fill()) break;
  }
  if (!next(line, length)) return false;
  if (*length > keep) {
    *length = keep;
    (*line)[keep] = '\0';
    *longer = true;
  }
  return true;
}

size_t LineInput::readBytes(char* dst, size_t size) {
  lf_ = nullptr;
  scanned_ = 0;
  if (begin_ < end_) {
    const size_t n = end_ - begin_ < size ? end_ - begin_ : size;
    std::memcpy(dst, buffer_.data() + begin_, n);
    begin_ += n;
    return n;
  }
  while (!atEnd_ && error_ == 0) {
    const long long got = readSome(fd_, dst, size);
    if (got > 0) {
      bytes_ += static_cast<unsigned long long>(got);
      progress();
      return static_cast<size_t>(got);
    }
    if (got == 0) {
      atEnd_ = true;
      clearProgress();
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  return 0;
}

LineInput* openInput(const char* path) {
  if (isStandardInput(path)) return &standardInput();
  const int fd = openForReading(path);
  if (fd < 0) {
    fail(kExitFailure, "cannot open %s: %s", printable(path).c_str(), std::strerror(errno));
    return nullptr;
  }
  return new LineInput(fd, inputName(path), true);
}

void closeInput(LineInput* input) {
  if (input != &standardInput()) delete input;
}
