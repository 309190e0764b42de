// Number fields of a line: the n-th one, or the first few in one pass.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "StringModule.h"
#include "stringRealNumber.h"

namespace {

[[noreturn]] void fieldFailure(const char* fault, long n) {
  std::fprintf(stderr, "Field %ld %s: in stringGetNthRealData\n", n, fault);
  std::exit(1);
}

// The separator characters as a 256-bit set: one test per byte, however
// many separators there are.
class SeparatorSet {
 public:
  explicit SeparatorSet(const char* separators) {
    for (const char* p = separators; *p != '\0'; p++) {
      const unsigned char c = static_cast<unsigned char>(*p);
      bits_[c >> 6] |= uint64_t{1} << (c & 63);
    }
  }
  // True for a separator; never for the terminating NUL.
  bool has(char byte) const {
    const unsigned char c = static_cast<unsigned char>(byte);
    return ((bits_[c >> 6] >> (c & 63)) & 1) != 0;
  }

 private:
  uint64_t bits_[4] = {0, 0, 0, 0};
};

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// The field that starts at or after p, in [*start, *end); false when the
// line holds no further field.
bool nextField(const char* p, const SeparatorSet& separators, const char** start,
               const char** end) {
  while (separators.has(*p)) p++;
  if (*p == '\0') return false;
  const char* e = p;
  while (*e != '\0' && !separators.has(*e)) e++;
  *start = p;
  *end = e;
  return true;
}

// A field, with the white space around it, as a number.
int parseField(const char* field, const char* end, double* value) {
  while (field < end && isBlank(*field)) field++;
  while (end > field && isBlank(end[-1])) end--;
  if (field == end || !stringRealFromText(field, end, value)) return STRING_FIELD_NOT_A_NUMBER;
  return STRING_FIELD_OK;
}

}  // namespace

extern "C" int stringParseNthRealData(const char* s, long n, const char* separators,
                                      double* value) {
  if (n < 1) return STRING_FIELD_MISSING;
  const SeparatorSet set(separators);
  const char* start = s;
  const char* end = s;
  for (long k = 1; k <= n; k++) {
    if (!nextField(end, set, &start, &end)) return STRING_FIELD_MISSING;
  }
  return parseField(start, end, value);
}

extern "C" int stringParseRealFields(const char* s, long count, const char* separators,
                                     double* values, long* failedField) {
  const SeparatorSet set(separators);
  const char* start = s;
  const char* end = s;
  for (long k = 1; k <= count; k++) {
    int found = STRING_FIELD_MISSING;
    if (nextField(end, set, &start, &end)) found = parseField(start, end, &values[k - 1]);
    if (found != STRING_FIELD_OK) {
      if (failedField != nullptr) *failedField = k;
      return found;
    }
  }
  return STRING_FIELD_OK;
}

extern "C" double stringGetNthRealData(const char* s, long n, const char* separators) {
  double value = 0.0;
  switch (stringParseNthRealData(s, n, separators, &value)) {
    case STRING_FIELD_OK:
      return value;
    case STRING_FIELD_MISSING:
      fieldFailure("is missing", n);
    default:
      fieldFailure("is not a number", n);
  }
}
