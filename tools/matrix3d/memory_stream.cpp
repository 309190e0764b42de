/*
 * Gives the caller an open stream positioned at its start, which the caller closes with fclose. On
 * Windows every function here makes a real file through one helper; elsewhere fmemopen works
 * directly in the caller's buffer, which must then stay alive until the stream is closed.
 */
#include "memory_stream.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cerrno>

namespace {

// A new file in the user's temporary folder, removed when it is closed.
FILE* temporaryFile() {
  char folder[MAX_PATH + 1], path[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length > sizeof folder || GetTempFileNameA(folder, "m3d", 0, path) == 0) {
    errno = EACCES;
    return nullptr;
  }
  FILE* stream = std::fopen(path, "w+bTD");
  // GetTempFileNameA has already created the file, and only a successful open takes on deleting it
  // (the D mode).
  if (stream == nullptr) DeleteFileA(path);
  return stream;
}

}  // namespace

FILE* streamReading(char* bytes, size_t size) {
  FILE* stream = temporaryFile();
  if (stream == nullptr) return nullptr;
  // The seek is also what allows reading after writing on the same stream.
  if (std::fwrite(bytes, 1, size, stream) != size || std::fseek(stream, 0, SEEK_SET) != 0) {
    std::fclose(stream);
    errno = EIO;
    return nullptr;
  }
  return stream;
}

FILE* scratchStream(char*, size_t) { return temporaryFile(); }

FILE* temporaryStream() { return temporaryFile(); }

#else

#include <stdio.h>  // fmemopen

FILE* streamReading(char* bytes, size_t size) {
  // (Some C libraries refuse an fmemopen of 0 bytes.)
  return size == 0 ? std::tmpfile() : fmemopen(bytes, size, "r");
}

FILE* scratchStream(char* storage, size_t capacity) { return fmemopen(storage, capacity, "w+"); }

FILE* temporaryStream() { return std::tmpfile(); }

#endif
