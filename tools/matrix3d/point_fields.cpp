#include "point_fields.h"

#include <cstring>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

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
