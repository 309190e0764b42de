// 'matrix3d import' and 'matrix3d export': 4x4 matrices as other tools write
// them (PDAL's filters.transformation, Open3D, CloudCompare): the 16 numbers
// of H row by row, the last row 0 0 0 1.
#include <cstring>
#include <string>
#include <vector>

#include "StringModule.h"
#include "line_input.h"
#include "matrix3DRealFromDouble.h"
#include "number_range.h"
#include "tool.h"

namespace {

const int kCount = 16;

// Every number of the input, in order, whatever its lines: false after
// reporting a field that is not a number, more than 16 numbers or a read error.
bool readNumbers(LineInput& in, std::vector<double>* numbers) {
  RangeWarnings ranges(in.name());
  char* line;
  size_t length;
  while (in.next(&line, &length)) {
    if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';  // CR LF
    if (in.lineCount() == 1 && std::strncmp(line, "\xef\xbb\xbf", 3) == 0) {
      line += 3;  // a UTF-8 byte order mark
      length -= 3;
    }
    if (std::memchr(line, '\0', length) != nullptr) {
      fail(kExitFailure, "%s: line %ld: a NUL byte, not text", in.name().c_str(), in.lineCount());
      return false;
    }
    for (long field = 1;; field++) {
      double value;
      const int found = stringParseNthRealData(line, field, STRING_SEPARATORS, &value);
      if (found == STRING_FIELD_MISSING) break;
      if (found != STRING_FIELD_OK) {
        fail(kExitFailure, "%s: line %ld, field %ld is not a number", in.name().c_str(),
             in.lineCount(), field);
        return false;
      }
      if (numbers->size() == kCount) {
        fail(kExitFailure, "%s: line %ld: more than 16 numbers (a 4x4 matrix, row by row)",
             in.name().c_str(), in.lineCount());
        return false;
      }
      numbers->push_back(value);
      ranges.check(in.lineCount(), field, fieldText(line, field), m3dRealFromDouble(value));
    }
  }
  ranges.finish();
  if (in.failed()) {
    fail(kExitFailure, "%s: line %ld: cannot read: %s", in.name().c_str(), in.lineCount() + 1,
         in.failure().c_str());
    return false;
  }
  return true;
}

}  // namespace

int runImport(int argc, char** argv) {
  std::vector<const char*> files;
  if (!operandsOf("import", argc, argv, &files)) return kExitUsage;
  if (files.size() != 1) return wrongArguments("import");
  LineInput* in = openInput(files[0]);
  if (in == nullptr) return kExitFailure;
  std::vector<double> h;
  const bool read = readNumbers(*in, &h);
  const std::string name = in->name();
  closeInput(in);
  if (!read) return kExitFailure;
  if (h.size() != kCount)
    return fail(kExitFailure, "%s: has %d number%s, needs 16 (a 4x4 matrix, row by row)",
                name.c_str(), static_cast<int>(h.size()), h.size() == 1 ? "" : "s");
  if (!(h[12] == 0 && h[13] == 0 && h[14] == 0 && h[15] == 1))
    return fail(kExitFailure,
                "%s: the last row is %.9g %.9g %.9g %.9g, not 0 0 0 1: not an affine transform",
                name.c_str(), h[12], h[13], h[14], h[15]);
  Matrix3D m;
  matrix3DInit(m);
  for (int row = 0; row < 3; row++)
    for (int column = 0; column < 4; column++)
      m[column][row] = m3dRealFromDouble(h[static_cast<size_t>(4 * row + column)]);
  return writeMatrix(m) ? 0 : kExitFailure;
}

int runExport(int argc, char** argv) {
  Matrix3D m;
  const char* path = nullptr;
  if (const int status = loadOperandMatrix("export", argc, argv, m, &path)) return status;
  std::string text;
  for (int row = 0; row < 4; row++) {
    for (int column = 0; column < 4; column++) {
      char number[kNumberTextMax];
      text.append(number, static_cast<size_t>(appendNumber(number, m[column][row]) - number));
    }
    text += '\n';
  }
  return writeOut(text.data(), text.size()) ? 0 : kExitFailure;
}

const char kImportHelp[] =
    "Reads a 4x4 matrix H as other tools write it (16 numbers, row by row:\n"
    "PDAL's filters.transformation, Open3D, CloudCompare), its last row\n"
    "checked to be 0 0 0 1, and writes it as a matrix file.\n";
const char kExportHelp[] =
    "Writes the transform in FILE as a 4x4 matrix H, four lines of four numbers\n"
    "row by row, the last row 0 0 0 1 (what 'matrix3d import' reads).\n";
