// The first lines of a stream that cannot seek, in a file that can.
#include <cstdio>

#include "StringModule.h"
#include "tool.h"

FILE* copyOfLines(FILE* in, int lines) {
  FILE* copy = std::tmpfile();
  if (copy == nullptr) return nullptr;
  // The line reader keeps less than STRING_LINE_CAPACITY bytes of a line and
  // looks at the first byte it drops; the rest of a longer line is skipped
  // here, so that endless input cannot fill the disk. What follows the last
  // line stays in `in`.
  for (int line = 0; line < lines; line++) {
    long length = 0;
    int c;
    while ((c = std::getc(in)) != EOF && c != '\n')
      if (length++ < STRING_LINE_CAPACITY) std::putc(c, copy);
    if (c == '\n') std::putc('\n', copy);
    if (c == EOF) break;
  }
  if (std::ferror(in) || std::fflush(copy) != 0 || std::ferror(copy)) {
    std::fclose(copy);
    return nullptr;
  }
  std::rewind(copy);
  return copy;
}
