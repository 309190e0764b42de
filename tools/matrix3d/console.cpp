// The standard streams as the tool needs them on each system.
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>

#include "tool.h"

void useBinaryStreams() {
#if defined(_WIN32)
  // Text mode would write CR LF for LF and end input at a Ctrl-Z: the bytes
  // of a matrix file are the same on every system.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

bool outputIsTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stdout)) != 0;
#else
  return isatty(fileno(stdout)) != 0;
#endif
}
