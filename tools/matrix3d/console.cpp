// The standard streams as the tool needs them on each system.
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <unistd.h>
#endif

#include <cstdio>

#include "tool.h"

void useBinaryStreams() {
#if defined(_WIN32)
  // Text mode would write CR LF for LF and end input at a Ctrl-Z: the bytes
  // of a matrix file, and of the messages, are the same on every system.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
}

#if defined(__EMSCRIPTEN__)
// Emscripten's isatty says yes for every standard stream: node knows.
EM_JS(int, m3dOutputIsTerminal, (), { return require('tty').isatty(1) ? 1 : 0; });
#endif

bool outputIsTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stdout)) != 0;
#elif defined(__EMSCRIPTEN__)
  return m3dOutputIsTerminal() != 0;
#else
  return isatty(fileno(stdout)) != 0;
#endif
}
