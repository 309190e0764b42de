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

bool warnIfOutOfRange(const std::string& where, const std::string& text, float value) {
  const char* sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) {
    // "inf" and "infinity" are infinities; every other number that reads
    // as one was finite.
    if (text.find_first_of("iI") != std::string::npos) return false;
    fail(0, "warning: %s'%s' is beyond the float range: read as %sinf", prefix(where).c_str(),
         shortPrintable(text).c_str(), sign);
    return true;
  }
  if (value == 0 && hasNonzeroDigit(text)) {
    fail(0, "warning: %s'%s' is nonzero but below the smallest float: read as %s0",
         prefix(where).c_str(), shortPrintable(text).c_str(), sign);
    return true;
  }
  return false;
}

void warnAboutOutOfRange(const std::string& name, const std::vector<std::string>& lines,
                         const float* values) {
  for (size_t line = 0; line < lines.size(); line++) {
    for (int field = 1; field <= 3; field++) {
      const float value = values[3 * line + static_cast<size_t>(field) - 1];
      if (!std::isinf(value) && value != 0) continue;
      const std::string where =
          name + ": line " + std::to_string(line + 1) + ", field " + std::to_string(field);
      if (warnIfOutOfRange(where, fieldText(lines[line].c_str(), field), value)) return;
    }
  }
}
