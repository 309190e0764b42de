// Reading one line of a stream into a fixed buffer.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stdio.h>  // flockfile, getc_unlocked (POSIX); _lock_file, _getc_nolock (Windows)

#include "StringModule.h"

namespace {

#if defined(_WIN32)
// The C runtime's own forms (mingw-w64 and MSVC alike).
void lockStream(FILE* f) { _lock_file(f); }
void unlockStream(FILE* f) { _unlock_file(f); }
int getUnlocked(FILE* f) { return _getc_nolock(f); }
#else
void lockStream(FILE* f) { flockfile(f); }
void unlockStream(FILE* f) { funlockfile(f); }
int getUnlocked(FILE* f) { return getc_unlocked(f); }
#endif

}  // namespace

extern "C" char* stringGetFromFile(char* s, const char* message, FILE* fptIn, FILE* fptOut,
                                   long /*mode*/) {
  if (message != nullptr && message[0] != '\0' && fptOut != nullptr) {
    std::fputs(message, fptOut);
    std::fflush(fptOut);
  }
  const size_t limit = STRING_LINE_CAPACITY - 1;
  size_t length = 0;
  bool readAny = false;
  int firstDropped = EOF;     // first byte past the buffer, if the line is too long
  bool crPastBuffer = false;  // a CR right after a full buffer: part of CR LF, or content
  int failure = 0;
  // One lock for the whole line, not one per byte.
  lockStream(fptIn);
  for (;;) {
    const int c = getUnlocked(fptIn);
    if (c == EOF) {
      if (!std::ferror(fptIn)) break;  // the end of the stream
      if (errno == EINTR) {
        std::clearerr(fptIn);  // a signal came during the read: read on
        continue;
      }
      failure = errno;
      break;
    }
    readAny = true;
    if (c == '\n') break;
    if (crPastBuffer) {
      crPastBuffer = false;
      firstDropped = '\r';  // not followed by LF: the line is too long
    }
    if (length < limit) {
      s[length++] = (c == '\0') ? '\x7f' : static_cast<char>(c);
    } else if (firstDropped == EOF) {
      if (c == '\r')
        crPastBuffer = true;
      else
        firstDropped = c;
    }
  }
  unlockStream(fptIn);
  if (failure != 0) {
    // Never part of a line: the caller sees the error, not a short line.
    errno = failure;
    return nullptr;
  }
  if (!readAny) return nullptr;

  if (firstDropped != EOF) {
    // Too long: the cut is marked with the byte a NUL becomes, so that what
    // it runs through never passes for a shorter word or number.
    s[limit - 1] = '\x7f';
  } else if (!crPastBuffer && length > 0 && s[length - 1] == '\r') {
    length--;  // CR LF line end
  }
  s[length] = '\0';
  return s;
}
