/*
 * Creates temporary binary files, fills them and reads them back whole, so that tests can compare
 * the exact bytes a matrix writer produces. textOf chains the steps: an empty stream, the writer,
 * then the content. temporaryStream may return null, but streamWith ends the process instead, so
 * its callers use the result unchecked.
 */
#include "streams.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include "Matrix3D.h"

#if defined(_WIN32)
FILE* temporaryStream() {
  // GetTempFileName creates the file, so no other thread is given its name.
  char folder[MAX_PATH + 1], path[MAX_PATH + 1];
  // A length above the buffer size is the size needed, and the folder was not stored.
  const DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length > sizeof folder || GetTempFileNameA(folder, "m3t", 0, path) == 0)
    return nullptr;
  // D deletes the file on closing, and b keeps newlines from being translated.
  FILE* stream = std::fopen(path, "w+bTD");
  // Without an open stream nothing else would delete the file that GetTempFileNameA created.
  if (stream == nullptr) DeleteFileA(path);
  return stream;
}
#else
FILE* temporaryStream() { return std::tmpfile(); }
#endif

FILE* streamWith(const std::string& content) {
  FILE* stream = temporaryStream();
  if (stream == nullptr) {
    ADD_FAILURE() << "tmpfile failed";
    std::abort();
  }
  std::fwrite(content.data(), 1, content.size(), stream);
  std::fflush(stream);
  return stream;
}

std::string streamContent(FILE* stream) {
  // C requires a flush or a seek between writing and reading the same stream. The stream is left
  // at its end.
  std::fflush(stream);
  std::fseek(stream, 0, SEEK_SET);
  std::string content;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) content.append(chunk, got);
  return content;
}

namespace {

// The writers take a non-const matrix, so they are given a copy.
std::string textOf(const float (*m)[4], void (*write)(FILE*, Matrix3D)) {
  FILE* stream = streamWith("");
  Matrix3D copy;
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) copy[j][i] = m[j][i];
  write(stream, copy);
  std::string text = streamContent(stream);
  std::fclose(stream);
  return text;
}

}  // namespace

std::string writtenText(const float (*m)[4]) { return textOf(m, matrix3DFileWrite); }

std::string writtenExactText(const float (*m)[4]) { return textOf(m, matrix3DFileWriteExact); }
