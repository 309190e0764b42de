#include "streams.h"

#include <gtest/gtest.h>

#include "Matrix3D.h"

FILE* streamWith(const std::string& content) {
  FILE* stream = std::tmpfile();
  if (stream == nullptr) {
    ADD_FAILURE() << "tmpfile failed";
    std::abort();
  }
  std::fwrite(content.data(), 1, content.size(), stream);
  std::fflush(stream);
  return stream;
}

std::string streamContent(FILE* stream) {
  std::fflush(stream);
  std::fseek(stream, 0, SEEK_SET);
  std::string content;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) content.append(chunk, got);
  return content;
}

std::string writtenText(const float (*m)[4]) {
  FILE* stream = streamWith("");
  Matrix3D copy;
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) copy[r][c] = m[r][c];
  matrix3DFileWrite(stream, copy);
  std::string text = streamContent(stream);
  std::fclose(stream);
  return text;
}
