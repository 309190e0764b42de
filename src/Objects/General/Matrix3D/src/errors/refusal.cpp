// Reporting a refused input: into the caller's buffer, or on standard error
// before exiting (errors/refusal.h).
#include "errors/refusal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

int m3dRefuse(m3dRefusal to, const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (to.size == SIZE_MAX) {
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::exit(1);
  }
  if (to.size > 0) std::vsnprintf(to.message, to.size, format, args);
  va_end(args);
  return 1;
}
