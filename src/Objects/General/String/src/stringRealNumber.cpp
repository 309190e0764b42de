// The text of one field as a double: fast_float first, strtod_l after it.
#include "stringRealNumber.h"

#include "stringRealForms.h"

#include <cfenv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <locale.h>
#include <stdlib.h>
#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>  // InitOnceExecuteOnce
#else
#include <pthread.h>
#endif
#if defined(__APPLE__) || defined(__FreeBSD__)
#include <xlocale.h>  // strtod_l
#endif

#if defined(STRING_HAVE_FAST_FLOAT)
#include <fast_float/fast_float.h>
#endif

namespace {

// The C locale, made once: strtod_l reads with it, so the program's
// LC_NUMERIC never matters and the process locale is never touched.
// (pthread_once or InitOnceExecuteOnce rather than a C++ static, so that C
// programs need no C++ runtime.)
#if defined(_WIN32)
typedef _locale_t CLocale;
CLocale gCLocale = nullptr;
INIT_ONCE gCLocaleOnce = INIT_ONCE_STATIC_INIT;

BOOL CALLBACK makeCLocale(PINIT_ONCE, PVOID, PVOID*) {
  gCLocale = _create_locale(LC_ALL, "C");
  return TRUE;
}

CLocale cLocale() {
  InitOnceExecuteOnce(&gCLocaleOnce, makeCLocale, nullptr, nullptr);
  if (gCLocale == nullptr) {
#else
typedef locale_t CLocale;
CLocale gCLocale = static_cast<locale_t>(0);
pthread_once_t gCLocaleOnce = PTHREAD_ONCE_INIT;

void makeCLocale() { gCLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0)); }

CLocale cLocale() {
  pthread_once(&gCLocaleOnce, makeCLocale);
  if (gCLocale == static_cast<locale_t>(0)) {
#endif
    std::fprintf(stderr, "Cannot make the C locale: in stringGetNthRealData\n");
    std::exit(1);
  }
  return gCLocale;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Could strtod read on past this byte? (Digits, exponents, hex digits, the
// letters of inf and nan and the n-char-sequence of nan(...).)
bool canContinueNumber(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' ||
         c == '-' || c == '(' || c == ')' || c == '_';
}

bool parseInPlace(const char* first, const char* last, double* value) {
  char* end = nullptr;
  // C libraries differ on these forms (msvcrt.dll stops at them, musl drops
  // the sign of -nan, NaN payloads vary): they are read as glibc reads them.
  const StringRealForm form = stringRealFromForm(first, last, value);
  if (form != kStringRealDecimal) return form == kStringRealRead;
#if defined(_WIN32)
  const double parsed = _strtod_l(first, &end, cLocale());
#else
  const double parsed = strtod_l(first, &end, cLocale());
#endif
  if (end != last) return false;
  *value = parsed;
  return true;
}

bool parseBounded(const char* first, const char* last, double* value) {
  // Where a separator could continue the number, strtod gets a copy that
  // ends with the field.
  if (*last == '\0' || !canContinueNumber(*last)) return parseInPlace(first, last, value);
  const size_t length = static_cast<size_t>(last - first);
  char local[128];
  char* copy = length < sizeof local ? local : static_cast<char*>(std::malloc(length + 1));
  if (copy == nullptr) {
    std::fprintf(stderr, "Out of memory: in stringGetNthRealData\n");
    std::exit(1);
  }
  std::memcpy(copy, first, length);
  copy[length] = '\0';
  const bool ok = parseInPlace(copy, copy + length, value);
  if (copy != local) std::free(copy);
  return ok;
}

}  // namespace

bool stringRealFromTextC(const char* first, const char* last, double* value) {
  // strtod honours the rounding mode; fast_float always rounds to nearest.
  const int rounding = std::fegetround();
  if (rounding == FE_TONEAREST) return parseBounded(first, last, value);
  std::fesetround(FE_TONEAREST);
  const bool ok = parseBounded(first, last, value);
  std::fesetround(rounding);
  return ok;
}

bool stringRealFromTextFast(const char* first, const char* last, double* value) {
#if defined(STRING_HAVE_FAST_FLOAT)
  // Plain decimals only: a digit or a point, after an optional minus.
  const char* digits = (first < last && *first == '-') ? first + 1 : first;
  if (digits == last || !(isDigit(*digits) || *digits == '.')) return false;
  double parsed;
  const fast_float::from_chars_result result = fast_float::from_chars(first, last, parsed);
  if (result.ec != std::errc() || result.ptr != last) return false;
  *value = parsed;
  return true;
#else
  (void)first;
  (void)last;
  (void)value;
  return false;
#endif
}

bool stringRealFromText(const char* first, const char* last, double* value) {
  return stringRealFromTextFast(first, last, value) || stringRealFromTextC(first, last, value);
}
