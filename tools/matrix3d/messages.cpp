// Messages on standard error, and the names of inputs made safe to print in them.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tool.h"

void outOfMemory() {
  // No exception: with memory short at start-up the C++ runtime has no
  // emergency pool, and a throw that cannot allocate ends in terminate.
  std::fputs("matrix3d: out of memory\n", stderr);
  std::exit(kExitFailure);
}

void exitIfOutOfMemory() {
  if (errno == ENOMEM) outOfMemory();
}

void (*gBeforeMessage)() = nullptr;

int fail(int status, const char* format, ...) {
  // What standard output holds goes first: on a terminal (or one file for
  // both) a message follows the results written before it.
  std::fflush(stdout);
  if (gBeforeMessage != nullptr) gBeforeMessage();
  std::fputs("matrix3d: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  return status;
}

int wrongArguments(const char* command) {
  return fail(kExitUsage, "wrong arguments (see 'matrix3d %s --help')", command);
}

int libraryRefused(const std::string& what, const char* message) {
  // The line may quote an argument (an Euler sequence): made safe as one.
  const std::string line = printable(message);
  if (what.empty()) return fail(kExitFailure, "%s", line.c_str());
  return fail(kExitFailure, "%s: %s", what.c_str(), line.c_str());
}

const char kStandardInput[] = "-";

bool isStandardInput(const char* path) { return std::strcmp(path, kStandardInput) == 0; }

std::string inputName(const char* path) {
  return isStandardInput(path) ? "standard input" : printable(path);
}

namespace {

// Length of the well-formed UTF-8 sequence at p (2 to 4 bytes) and its code
// point, or 0 when p does not start one.
int utf8Sequence(const unsigned char* p, unsigned long* codePoint) {
  int length;
  unsigned long c;
  if (p[0] >= 0xc2 && p[0] <= 0xdf) {
    length = 2, c = p[0] & 0x1fu;
  } else if (p[0] >= 0xe0 && p[0] <= 0xef) {
    length = 3, c = p[0] & 0x0fu;
  } else if (p[0] >= 0xf0 && p[0] <= 0xf4) {
    length = 4, c = p[0] & 0x07u;
  } else {
    return 0;
  }
  for (int i = 1; i < length; i++) {
    if ((p[i] & 0xc0) != 0x80) return 0;  // also stops at the terminating NUL
    c = (c << 6) | (p[i] & 0x3fu);
  }
  const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < least[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return 0;
  *codePoint = c;
  return length;
}

// Code points that move or hide text on a terminal: C1 controls and the
// bidirectional embeddings, overrides and isolates.
bool isHidden(unsigned long c) {
  return (c >= 0x80 && c <= 0x9f) || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string shortPrintable(const std::string& text) {
  const size_t kMost = 40;
  if (text.size() <= kMost) return printable(text.c_str());
  return printable(text.substr(0, kMost).c_str()) + "...";
}

std::string printable(const char* text) {
  std::string safe;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != '\0') {
    unsigned long codePoint;
    const int length = *p >= 0x80 ? utf8Sequence(p, &codePoint) : 0;
    if (length > 0) {
      if (isHidden(codePoint))
        safe += '?';
      else
        safe.append(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
      p += length;
      continue;
    }
    // A single byte: ASCII and C1 controls are shown as '?'; other bytes of
    // no UTF-8 sequence (a Latin-1 name, say) pass as they are.
    const unsigned char c = *p++;
    safe += (c < 0x20 || (c >= 0x7f && c <= 0x9f)) ? '?' : static_cast<char>(c);
  }
  return safe;
}
