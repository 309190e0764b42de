// 'matrix3d import' and 'matrix3d export': 4x4 matrices as other tools write
// them (PDAL's filters.transformation, Open3D, CloudCompare): the 16 numbers
// of H row by row, the last row 0 0 0 1. The library reads and writes them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "StringModule.h"
#include "line_input.h"
#include "memory_stream.h"
#include "number_range.h"
#include "tool.h"

namespace {

// All of the input, once (the library's reader starts from the start of a
// stream, which a pipe has not); false after reporting a read error.
bool readAll(LineInput& in, std::string* text) {
  char block[1 << 16];
  while (const size_t got = in.readBytes(block, sizeof block)) text->append(block, got);
  if (in.failed())
    fail(kExitFailure, "cannot read %s: %s", in.name().c_str(), in.failure().c_str());
  return !in.failed();
}

// Numbers of the text, which the library read, that a float cannot hold,
// warned about as in every input.
void warnAboutRange(const std::string& name, std::string text) {
  if (text.compare(0, 3, "\xef\xbb\xbf") == 0) text.erase(0, 3);
  for (char& c : text)
    if (c == '\r') c = ' ';  // a separator to the reader, as a blank is
  RangeWarnings ranges(name);
  long lineNumber = 1;
  for (size_t start = 0; start <= text.size(); lineNumber++) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    double value;
    for (long field = 1;
         stringParseNthRealData(line.c_str(), field, STRING_SEPARATORS, &value) == STRING_FIELD_OK;
         field++)
      ranges.check(lineNumber, field, fieldText(line.c_str(), field),
                   matrix3DRealFromDouble(value));
    start = end + 1;
  }
  ranges.finish();
}

}  // namespace

int runImport(int argc, char** argv) {
  std::vector<const char*> files;
  if (!operandsOf("import", argc, argv, &files)) return kExitUsage;
  if (files.size() != 1) return wrongArguments("import");
  LineInput* in = openInput(files[0]);
  if (in == nullptr) return kExitFailure;
  std::string text;
  const bool read = readAll(*in, &text);
  const std::string name = in->name();
  closeInput(in);
  if (!read) return kExitFailure;
  FILE* memory = streamReading(&text[0], text.size());
  if (memory == nullptr) {
    exitIfOutOfMemory();
    return fail(kExitFailure, "cannot read %s: %s", name.c_str(), std::strerror(errno));
  }
  Matrix3D m;
  char message[2048];  // room for a last row of four long fields
  const int status = matrix3DHomogeneousReadChecked(memory, m, message, sizeof message);
  std::fclose(memory);
  if (status != 0) return fail(kExitFailure, "%s: %s", name.c_str(), message);
  warnAboutRange(name, text);
  return writeMatrix(m) ? 0 : kExitFailure;
}

int runExport(int argc, char** argv) {
  Matrix3D m;
  const char* path = nullptr;
  if (const int status = loadOperandMatrix("export", argc, argv, m, &path)) return status;
  return writeWith(matrix3DHomogeneousWrite, m) ? 0 : kExitFailure;
}

const char kImportHelp[] =
    "Reads a 4x4 matrix H as other tools write it (16 numbers, row by row:\n"
    "PDAL's filters.transformation, Open3D, CloudCompare), its last row\n"
    "checked to be 0 0 0 1, and writes it as a matrix file.\n";
const char kExportHelp[] =
    "Writes the transform in FILE as a 4x4 matrix H, four lines of four numbers\n"
    "row by row, the last row 0 0 0 1 (what 'matrix3d import' reads), every\n"
    "number without loss (--fixed or not).\n";
