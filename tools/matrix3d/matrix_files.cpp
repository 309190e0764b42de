// Reading matrix and rotation files with clear messages, and writing results.
//
// Each input is read once: its first lines are taken into memory, checked
// there line by line by the library (which names the line at fault), and
// the library reads the matrix from that copy. So a pipe, a FIFO or
// standard input reads as a file does.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "StringModule.h"
#include "extra_fields.h"
#include "line_input.h"
#include "memory_stream.h"
#include "number_range.h"
#include "tool.h"

namespace {

// What the reader sees of a line: a line longer than its buffer is cut by
// the string module, so the bytes its buffer holds and one more are enough
// (and a line of any length can be read).
const size_t kKeep = STRING_LINE_CAPACITY;

// The first `lines` lines of the input named by path, each ended by LF (a
// long one cut to what the reader sees of it); fewer if the input has
// fewer. False after reporting a read error.
bool firstLines(const char* path, int lines, std::string* text, std::string* name) {
  LineInput* in = openInput(path);
  if (in == nullptr) return false;
  *name = in->name();
  char* line;
  size_t length;
  bool longer;
  for (int i = 0; i < lines && in->nextPrefix(&line, &length, kKeep, &longer); i++) {
    if (longer) length = kKeep - 1;
    text->append(line, length);
    if (longer) *text += 'x';  // more of the line: the reader cuts it
    *text += '\n';
  }
  const bool ok = !in->failed();
  if (!ok) fail(kExitFailure, "cannot read %s: %s", name->c_str(), in->failure().c_str());
  closeInput(in);
  return ok;
}

// Line n (from 1) of text, without its LF.
std::string lineOf(const std::string& text, int n) {
  size_t start = 0;
  for (int i = 1; i < n && start != std::string::npos; i++) {
    start = text.find('\n', start);
    if (start != std::string::npos) start++;
  }
  if (start == std::string::npos || start > text.size()) return "";
  return text.substr(start, text.find('\n', start) - start);
}

// What makes a file from another system unreadable, named, with what to do;
// empty if nothing such is seen.
std::string foreignText(const std::string& text, const std::string& line) {
  if (text.compare(0, 2, "\xff\xfe") == 0 || text.compare(0, 2, "\xfe\xff") == 0)
    return " (the file is UTF-16 text, with a byte order mark: save it as UTF-8 or ASCII)";
  if (line.find("\xef\xbb\xbf") != std::string::npos)
    return " (it holds a UTF-8 byte order mark, which is skipped only at the start of the "
           "file: remove it)";
  for (size_t cr = line.find('\r'); cr != std::string::npos; cr = line.find('\r', cr + 1))
    if (cr + 1 < line.size())
      return " (its lines end in CR alone, as on old Macs: convert the line ends to LF)";
  if (line.size() >= kKeep)
    return " (the line is longer than " + std::to_string(kKeep - 1) +
           " bytes: what comes after is not read)";
  return "";
}

// Reads the lines of `memory` as the library's reader reads them, three
// numbers each, into values; false after reporting the library's message,
// with what the line at fault seems to be if it comes from another system.
bool checkLines(FILE* memory, const std::string& name, const std::string& text, int lines,
                float values[][3]) {
  int line = 0;
  char message[MATRIX3D_MESSAGE_SIZE];
  const int status =
      matrix3DFileReadLinesChecked(memory, lines, values, &line, message, sizeof message);
  if (status == 0) return true;
  // A line beyond the copy's (each of its lines ends in LF): the input is
  // short, and its first line may say why.
  const long copied = static_cast<long>(std::count(text.begin(), text.end(), '\n'));
  const int at = line >= 1 && line <= copied ? line : 1;
  fail(kExitFailure, "%s: %s%s", name.c_str(), message,
       status == 1 ? foreignText(text, lineOf(text, at)).c_str() : "");
  return false;
}

// The first `lines` lines of path, as a stream in memory; *name is what
// messages call the input. Null after reporting.
FILE* copyOf(const char* path, int lines, std::string* text, std::string* name) {
  if (!firstLines(path, lines, text, name)) return nullptr;
  FILE* memory = streamReading(&(*text)[0], text->size());
  if (memory == nullptr) {
    exitIfOutOfMemory();
    fail(kExitFailure, "cannot read %s: %s", name->c_str(), std::strerror(errno));
    return nullptr;
  }
  return memory;
}

// The lines the reader took, as it sees them: the byte order mark it skips
// is not part of the first.
std::vector<std::string> linesOf(const std::string& text, int lines) {
  std::vector<std::string> taken;
  for (int n = 1; n <= lines; n++) taken.push_back(lineOf(text, n));
  if (taken[0].compare(0, 3, "\xef\xbb\xbf") == 0) taken[0].erase(0, 3);
  return taken;
}

// What the reader takes but the tool should not pass in silence: extra
// fields, numbers a float cannot hold.
void warnAboutLines(const std::string& name, const std::string& text, int lines,
                    const float values[][3]) {
  const std::vector<std::string> taken = linesOf(text, lines);
  warnAboutExtraFields(name, taken);
  warnAboutOutOfRange(name, taken, &values[0][0]);
}

bool gAsWritten = false;

// The library's reader on the checked copy (from its start), which refuses
// a 4x4 matrix row by row unless it is to be read as written.
bool readCopy(FILE* memory, const std::string& name, Matrix3D m) {
  char message[MATRIX3D_MESSAGE_SIZE];
  const int status = gAsWritten ? matrix3DFileReadChecked(memory, m, message, sizeof message)
                                : matrix3DFileReadStrictChecked(memory, m, message, sizeof message);
  if (status == 3)
    fail(kExitFailure,
         "%s: %s; convert it with 'matrix3d import', or read it as it is written with "
         "--as-written",
         name.c_str(), message);
  else if (status != 0)  // the check before it lets no such file through
    fail(kExitFailure, "%s: %s", name.c_str(), message);
  return status == 0;
}

}  // namespace

void readMatricesAsWritten() { gAsWritten = true; }

bool loadMatrix(const char* path, Matrix3D m) {
  std::string text, name;
  float values[4][3];
  FILE* memory = copyOf(path, 4, &text, &name);
  if (memory == nullptr) return false;
  const bool ok = checkLines(memory, name, text, 4, values) && readCopy(memory, name, m);
  if (ok) warnAboutLines(name, text, 4, values);
  std::fclose(memory);
  return ok;
}

bool loadRotation(const char* path, float rows[3][3]) {
  // The rows are the lines the library read: it reads no rotation file.
  std::string text, name;
  FILE* memory = copyOf(path, 3, &text, &name);
  if (memory == nullptr) return false;
  const bool ok = checkLines(memory, name, text, 3, rows);
  std::fclose(memory);
  if (ok) warnAboutLines(name, text, 3, rows);
  return ok;
}

bool writeWith(void (*write)(FILE*, Matrix3D), Matrix3D m) {
  // The library writes from the start of its stream: give it one of its own,
  // in memory, then put the bytes where standard output stands.
  char storage[4096], text[4096];
  FILE* memory = scratchStream(storage, sizeof storage);
  if (memory == nullptr) {
    exitIfOutOfMemory();
    fail(kExitFailure, "cannot format the matrix: %s", std::strerror(errno));
    return false;
  }
  write(memory, m);
  const long length = std::ftell(memory);
  const bool read =
      length > 0 && static_cast<size_t>(length) <= sizeof text &&
      std::fseek(memory, 0, SEEK_SET) == 0 &&
      std::fread(text, 1, static_cast<size_t>(length), memory) == static_cast<size_t>(length);
  std::fclose(memory);
  return read && writeOut(text, static_cast<size_t>(length));
}

bool writeMatrix(Matrix3D m) {
  if (!writeWith(formatMatrix, m)) return false;
  // The format ends without a newline; a terminal gets one for the prompt.
  if (outputIsTerminal()) return writeOut("\n", 1);
  return true;
}
