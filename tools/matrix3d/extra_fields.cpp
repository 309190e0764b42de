#include "extra_fields.h"

#include <cctype>

#include "StringModule.h"
#include "tool.h"

namespace {

// The number of fields of line (fields as the reader splits them), counting
// no further than `most`.
int fieldsIn(const std::string& line, int most) {
  double value;
  int n = 0;
  while (n < most && stringParseNthRealData(line.c_str(), n + 1, STRING_SEPARATORS, &value) !=
                         STRING_FIELD_MISSING)
    n++;
  return n;
}

// The number of fields that are numbers, from the first, up to `most`.
int numbersIn(const std::string& line, int most) {
  double value;
  int n = 0;
  while (n < most &&
         stringParseNthRealData(line.c_str(), n + 1, STRING_SEPARATORS, &value) == STRING_FIELD_OK)
    n++;
  return n;
}

// A comma between two digits ("0,866"), where blanks separate the fields:
// numbers written with decimal commas.
bool hasDecimalCommas(const std::string& line) {
  if (line.find_first_of(" \t") == std::string::npos) return false;
  for (size_t i = 1; i + 1 < line.size(); i++)
    if (line[i] == ',' && std::isdigit(static_cast<unsigned char>(line[i - 1])) &&
        std::isdigit(static_cast<unsigned char>(line[i + 1])))
      return true;
  return false;
}

// Four lines of four numbers: a 4x4 matrix as other tools write it.
bool looksLike4x4(const std::vector<std::string>& lines) {
  if (lines.size() != 4) return false;
  for (const std::string& line : lines)
    if (fieldsIn(line, 5) != 4 || numbersIn(line, 4) != 4) return false;
  return true;
}

}  // namespace

void warnAboutExtraFields(const std::string& name, const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); i++) {
    if (fieldsIn(lines[i], 4) < 4) continue;
    std::string why;
    if (looksLike4x4(lines))
      why =
          "it looks like a 4x4 matrix, row by row, as other tools write them: read it with "
          "'matrix3d import'";
    else if (hasDecimalCommas(lines[i]))
      why =
          "it looks like numbers with decimal commas, each read as two numbers: write 0.5, "
          "not 0,5";
    else if (i + 1 == lines.size() && lines.size() == 4)
      why =
          "a point or matrix glued on? A matrix file followed by more input on one stream "
          "needs a newline at its end";
    fail(0, "warning: %s: line %d has more than three fields, only the first three are read%s%s%s",
         name.c_str(), static_cast<int>(i + 1), why.empty() ? "" : " (", why.c_str(),
         why.empty() ? "" : ")");
    return;
  }
}
