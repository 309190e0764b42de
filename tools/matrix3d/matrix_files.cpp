// Reading matrix and rotation files with clear messages, and writing results.
//
// Each input is read once: its first lines are taken into memory, checked
// there field by field, and the library reads the matrix from that copy. So
// a pipe, a FIFO or standard input reads as a file does.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "StringModule.h"
#include "line_input.h"
#include "memory_stream.h"
#include "tool.h"

namespace {

// The first `lines` lines of the input named by path, each ended by LF;
// false after reporting a short input or a read error.
bool firstLines(const char* path, int lines, std::string* text) {
  LineInput* in = openInput(path);
  if (in == nullptr) return false;
  bool ok = true;
  char* line;
  size_t length;
  for (int i = 0; ok && i < lines; i++) {
    if (in->next(&line, &length)) {
      // The library reads a line of a matrix file into a fixed buffer.
      const size_t content = length > 0 && line[length - 1] == '\r' ? length - 1 : length;
      if (content >= STRING_LINE_CAPACITY) {
        ok = false;
        fail(kExitFailure, "%s: line %d is longer than %d bytes", in->name().c_str(), i + 1,
             STRING_LINE_CAPACITY - 1);
      }
      text->append(line, length);
      *text += '\n';
    } else if (in->failed()) {
      ok = false;
      fail(kExitFailure, "cannot read %s: %s", in->name().c_str(), in->failure().c_str());
    } else {
      ok = false;
      fail(kExitFailure, "%s: has %d lines, needs %d", in->name().c_str(), i, lines);
    }
  }
  closeInput(in);
  return ok;
}

// Checks every line of `memory` as the library's reader takes it (through
// the same string module): three numbers. On success `values` holds them,
// line by line.
bool checkLines(FILE* memory, const char* path, int lines, double values[][3]) {
  char s[STRING_LINE_CAPACITY];
  for (int line = 0; line < lines; line++) {
    long field = 0;
    int found = STRING_FIELD_MISSING;
    if (stringGetFromFile(s, "", memory, stdout, 1) != nullptr)
      found = stringParseRealFields(s, 3, STRING_SEPARATORS, values[line], &field);
    if (found != STRING_FIELD_OK) {
      const std::string name = std::strcmp(path, "-") == 0 ? "standard input" : printable(path);
      fail(kExitFailure, "%s: line %d, field %ld %s", name.c_str(), line + 1, field,
           found == STRING_FIELD_MISSING ? "is missing" : "is not a number");
      return false;
    }
  }
  return true;
}

// The first `lines` lines of path, in memory and checked; the stream reads
// them from the start. Null after reporting.
FILE* checkedCopy(const char* path, int lines, std::string* text, double values[][3]) {
  if (!firstLines(path, lines, text)) return nullptr;
  FILE* memory = streamReading(&(*text)[0], text->size());
  if (memory == nullptr) {
    fail(kExitFailure, "cannot read %s: %s", printable(path).c_str(), std::strerror(errno));
    return nullptr;
  }
  if (!checkLines(memory, path, lines, values)) {
    std::fclose(memory);
    return nullptr;
  }
  return memory;
}

}  // namespace

bool loadMatrix(const char* path, Matrix3D m) {
  std::string text;
  double values[4][3];
  FILE* memory = checkedCopy(path, 4, &text, values);
  if (memory == nullptr) return false;
  matrix3DFileRead(memory, m);  // from the start of the checked copy
  std::fclose(memory);
  return true;
}

bool loadRotation(const char* path, float rows[3][3]) {
  std::string text;
  double values[3][3];
  FILE* memory = checkedCopy(path, 3, &text, values);
  if (memory == nullptr) return false;
  std::fclose(memory);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) rows[i][j] = toReal(values[i][j]);
  return true;
}

bool writeMatrix(Matrix3D m) {
  // The library writes from the start of its stream: give it one of its own,
  // in memory, then put the bytes where standard output stands.
  char storage[1024], text[1024];
  FILE* memory = scratchStream(storage, sizeof storage);
  if (memory == nullptr) {
    fail(kExitFailure, "cannot format the matrix: %s", std::strerror(errno));
    return false;
  }
  matrix3DFileWrite(memory, m);
  const long length = std::ftell(memory);
  const bool read =
      length > 0 && static_cast<size_t>(length) <= sizeof text &&
      std::fseek(memory, 0, SEEK_SET) == 0 &&
      std::fread(text, 1, static_cast<size_t>(length), memory) == static_cast<size_t>(length);
  std::fclose(memory);
  if (!read || !writeOut(text, static_cast<size_t>(length))) return false;
  // The format ends without a newline; a terminal gets one for the prompt.
  if (outputIsTerminal()) return writeOut("\n", 1);
  return true;
}
