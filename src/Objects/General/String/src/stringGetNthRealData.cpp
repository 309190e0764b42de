// The number in the n-th field of a line, read in the C locale.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <locale.h>
#include <pthread.h>
#include <stdlib.h>
#if defined(__APPLE__) || defined(__FreeBSD__)
#include <xlocale.h>  // strtod_l
#endif

#include "StringModule.h"

namespace {

[[noreturn]] void fieldFailure(const char* fault, long n) {
  std::fprintf(stderr, "Field %ld %s: in stringGetNthRealData\n", n, fault);
  std::exit(1);
}

// The C locale, made once: strtod_l reads with it, so the program's
// LC_NUMERIC never matters and the process locale is never touched.
// (pthread_once rather than a C++ static, so that C programs need no C++
// runtime.)
locale_t gCLocale = static_cast<locale_t>(0);
pthread_once_t gCLocaleOnce = PTHREAD_ONCE_INIT;

void makeCLocale() { gCLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0)); }

locale_t cLocale() {
  pthread_once(&gCLocaleOnce, makeCLocale);
  if (gCLocale == static_cast<locale_t>(0)) {
    std::fprintf(stderr, "Cannot make the C locale: in stringGetNthRealData\n");
    std::exit(1);
  }
  return gCLocale;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

}  // namespace

extern "C" int stringParseNthRealData(const char* s, long n, const char* separators,
                                      double* value) {
  if (n < 1) return STRING_FIELD_MISSING;
  const char* field = s;
  size_t length = 0;
  for (long k = 1;; k++) {
    field += std::strspn(field, separators);
    if (*field == '\0') return STRING_FIELD_MISSING;
    length = std::strcspn(field, separators);
    if (k == n) break;
    field += length;
  }
  const char* end = field + length;
  while (field < end && isBlank(*field)) field++;
  while (end > field && isBlank(end[-1])) end--;
  if (field == end) return STRING_FIELD_NOT_A_NUMBER;

  // The field is followed by a separator or the end of s, so strtod_l never
  // needs a copy; it must stop exactly at the field's end.
  char* parsedEnd = nullptr;
  const double parsed = strtod_l(field, &parsedEnd, cLocale());
  if (parsedEnd != end) return STRING_FIELD_NOT_A_NUMBER;
  *value = parsed;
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
