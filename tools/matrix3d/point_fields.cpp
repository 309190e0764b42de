/*
 * Sorts one line of text into a point, a line to skip, a header or a bad line with its reason.
 * readPointLine drives the rest: it trims the ends, then tests for NUL bytes, comments, names and
 * empty comma fields before parsing numbers, and the first test that matches decides. No state is
 * kept between lines, so the caller says through `first` and `header` what a line may be.
 */
#include "point_fields.h"

#include <cctype>
#include <cstring>

#include "StringModule.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// A line of names, such as a CSV header "x,y,z": fields that start with a
// letter, none of them a number.
bool isHeader(const char* line) {
  double value;
  // Running out of fields at n = 1 means a blank line, which fieldsAreNames lets through, so it is
  // not a header.
  for (long n = 1;; n++) {
    const int found = stringParseNthRealData(line, n, STRING_SEPARATORS, &value);
    if (found == STRING_FIELD_MISSING) return n > 1;
    if (found == STRING_FIELD_OK) return false;
  }
}

bool fieldsAreNames(const char* line) {
  bool atStart = true;
  for (const char* p = line; *p != '\0'; p++) {
    const bool separator = std::strchr(STRING_SEPARATORS, *p) != nullptr;
    if (atStart && !separator && !std::isalpha(static_cast<unsigned char>(*p))) return false;
    atStart = separator;
  }
  return true;
}

// What makes a line from another system unreadable, with what to do.
std::string foreignText(const char* line, size_t length, bool first) {
  if (first && length >= 2 &&
      (std::memcmp(line, "\xff\xfe", 2) == 0 || std::memcmp(line, "\xfe\xff", 2) == 0))
    return " (the input is UTF-16 text, with a byte order mark: save it as UTF-8 or ASCII)";
  const char* const end = line + length;
  // Compares bytes up to `length`, since the line may hold NULs.
  for (const char* p = line; p + 2 < end; p++)
    if (std::memcmp(p, "\xef\xbb\xbf", 3) == 0)
      return " (it holds a UTF-8 byte order mark, which is skipped only at the start of the "
             "input: remove it)";
  if (std::memchr(line, '\r', length) != nullptr)
    return " (its lines end in CR alone, as on old Macs: convert the line ends to LF)";
  return "";
}

}  // namespace

// The 1-based number of the first field left empty by a comma, or 0. Blanks also part fields: "1
// 2,,3" gives 3, "1,2," gives 3 and ",1" gives 1.
long emptyField(const char* line, size_t length) {
  if (std::memchr(line, ',', length) == nullptr) return 0;
  long fields = 0;          // fields ended so far
  bool inField = false;     // within a field
  bool sinceComma = false;  // a field since the last comma (or the start)
  bool afterComma = false;  // a comma seen
  for (size_t i = 0; i < length; i++) {
    const char c = line[i];
    if (c == ',') {
      if (!sinceComma) return fields + 1;
      // In "1 ,2" the blank has already counted the field, so the comma must not count it again.
      if (inField) fields++;
      inField = sinceComma = false;
      afterComma = true;
    } else if (isBlank(c)) {
      if (inField) fields++;
      inField = false;
    } else {
      inField = sinceComma = true;
    }
  }
  if (inField) fields++;
  return afterComma && !sinceComma ? fields + 1 : 0;
}

// `line` must be writable and end in a NUL at line[length]. xyz is set only for kPoint, *fault
// only for kBad.
PointLine readPointLine(char* line, size_t length, bool first, bool header, double xyz[3],
                        std::string* fault) {
  if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';  // CR LF
  if (first && length >= 3 && std::memcmp(line, "\xef\xbb\xbf", 3) == 0) line += 3, length -= 3;
  // Comes before the scans below, which stop at a NUL and would judge the line by its first part
  // alone.
  if (std::memchr(line, '\0', length) != nullptr) {
    // Never part of a number or a separator: binary data, not points.
    *fault = ": a NUL byte, not text" + foreignText(line, length, first);
    return PointLine::kBad;
  }
  const char* start = line;
  while (isBlank(*start)) start++;
  if (*start == '#') return PointLine::kSkipped;  // a comment
  if (header && fieldsAreNames(line) && isHeader(line)) return PointLine::kHeader;
  if (const long empty = emptyField(line, length)) {
    *fault = ", field " + std::to_string(empty) + " is empty (no number between its commas)";
    return PointLine::kBad;
  }
  double values[4];
  long field = 0;
  // Asks for four fields so that a fourth shows up: "1 2 3" ends as missing at field 4, which is a
  // point, while "1 2" is missing at field 3.
  const int found = stringParseRealFields(line, 4, STRING_SEPARATORS, values, &field);
  if (found == STRING_FIELD_MISSING && field == 1) return PointLine::kSkipped;  // blank
  if (found == STRING_FIELD_MISSING && field == 4) {
    for (int k = 0; k < 3; k++) xyz[k] = values[k];
    return PointLine::kPoint;
  }
  const std::string at = ", field " + std::to_string(field);
  if (found == STRING_FIELD_OK)
    *fault = ": more than three numbers";
  else if (found == STRING_FIELD_MISSING)
    *fault = at + " is missing: a point line holds three numbers \"x y z\"";
  else if (field == 4)
    *fault = at +
             " is not a number, and a point line holds three numbers \"x y z\" (comments "
             "are lines of their own, starting with '#')";
  else
    *fault = at + " is not a number";
  *fault += foreignText(line, length, first);
  return PointLine::kBad;
}
