/*
 * Tells a number that lost its magnitude from a true infinity or zero by comparing its text with
 * the float read from it. For a matrix or rotation file, the text of each infinite or zero value
 * is cut out of its line again and passed with the value to a RangeWarnings, which reports the
 * first loss at once and counts the rest. finish() has to follow the last check(), or the later
 * losses go unreported.
 */
#include "number_range.h"

#include <cmath>
#include <cstring>

#include "StringModule.h"
#include "tool.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// Whether the text of a number has a nonzero digit before its exponent.
bool hasNonzeroDigit(const std::string& text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) i++;
  const bool hex = text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0;
  if (hex) i += 2;
  for (; i < text.size(); i++) {
    const char c = text[i];
    // In hex, 'e' is a digit and only 'p' starts the exponent; in decimal, 0e5 stops here and
    // counts as zero.
    if (hex ? (c == 'p' || c == 'P') : (c == 'e' || c == 'E')) break;
    if ((c >= '1' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))))
      return true;
  }
  return false;
}

std::string prefix(const std::string& where) { return where.empty() ? where : where + ": "; }

}  // namespace

std::string fieldText(const char* line, long n) {
  const char* const separators = STRING_SEPARATORS;
  const char* p = line;
  // A run of separators counts as one, so no field is empty between them. The NUL tests are needed
  // because strchr also finds the terminator.
  for (long k = 1;; k++) {
    while (*p != '\0' && std::strchr(separators, *p) != nullptr) p++;
    if (*p == '\0') return "";
    const char* end = p;
    while (*end != '\0' && std::strchr(separators, *end) == nullptr) end++;
    if (k == n) {
      while (p < end && isBlank(*p)) p++;
      while (end > p && isBlank(end[-1])) end--;
      return std::string(p, end);
    }
    p = end;
  }
}

// 1e999 read as inf and 1e-50 read as 0 are losses; "-inf", 0.000 and a NaN are not.
bool isOutOfRange(const std::string& text, float value) {
  // "inf" and "infinity" are infinities; every other number that reads as
  // one was finite.
  if (std::isinf(value)) return text.find_first_of("iI") == std::string::npos;
  return value == 0 && hasNonzeroDigit(text);
}

bool warnIfOutOfRange(const std::string& where, const std::string& text, float value) {
  if (!isOutOfRange(text, value)) return false;
  // signbit also sees the sign of a negative zero, as from -1e-50, which value < 0 would miss.
  const char* sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value))
    fail(0, "warning: %s'%s' is beyond the float range: read as %sinf", prefix(where).c_str(),
         shortPrintable(text).c_str(), sign);
  else
    fail(0, "warning: %s'%s' is nonzero but below the smallest float: read as %s0",
         prefix(where).c_str(), shortPrintable(text).c_str(), sign);
  return true;
}

void RangeWarnings::check(long line, long field, const std::string& text, float value) {
  if (!isOutOfRange(text, value)) return;
  if (count_++ == 0)
    warnIfOutOfRange(name_ + ": line " + std::to_string(line) + ", field " + std::to_string(field),
                     text, value);
  lastLine_ = line, lastField_ = field;
}

void RangeWarnings::finish() {
  if (count_ == 2)
    fail(0,
         "warning: %s: 1 more number that a float cannot hold, read as inf or 0 (line %ld, "
         "field %ld)",
         name_.c_str(), lastLine_, lastField_);
  if (count_ > 2)
    fail(0,
         "warning: %s: %ld more numbers that a float cannot hold, read as inf or 0 (the last: "
         "line %ld, field %ld)",
         name_.c_str(), count_ - 1, lastLine_, lastField_);
  // A second call then says nothing, and any() is false again.
  count_ = 0;
}

void warnAboutOutOfRange(const std::string& name, const std::vector<std::string>& lines,
                         const float* values) {
  RangeWarnings ranges(name);
  for (size_t line = 0; line < lines.size(); line++) {
    for (int field = 1; field <= 3; field++) {
      // Three values a line: line index 1, field 2 is values[4].
      const float value = values[3 * line + static_cast<size_t>(field) - 1];
      if (std::isinf(value) || value == 0)
        ranges.check(static_cast<long>(line) + 1, field, fieldText(lines[line].c_str(), field),
                     value);
    }
  }
  ranges.finish();
}
