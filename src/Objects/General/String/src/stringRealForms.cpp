// Hexadecimal numbers, inf and nan, as glibc's strtod reads them.
#include "stringRealForms.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether [p, last) is `word`, in either case.
bool isWord(const char* p, const char* last, const char* word) {
  const size_t n = std::strlen(word);
  if (static_cast<size_t>(last - p) != n) return false;
  for (size_t i = 0; i < n; i++)
    if (lower(p[i]) != word[i]) return false;
  return true;
}

int digitValue(char c, int base) {
  int d = 99;
  if (c >= '0' && c <= '9') d = c - '0';
  if (lower(c) >= 'a' && lower(c) <= 'z') d = lower(c) - 'a' + 10;
  return d < base ? d : -1;
}

// strtoull(text, &end, 0) over the whole of [p, last): false if it stops
// early. A value past 64 bits is saturated, as strtoull does.
bool wholeUnsigned(const char* p, const char* last, uint64_t* value) {
  int base = 10;
  if (last - p > 2 && p[0] == '0' && lower(p[1]) == 'x' && digitValue(p[2], 16) >= 0) {
    base = 16;
    p += 2;
  } else if (p < last && p[0] == '0') {
    base = 8;
  }
  if (p == last) return false;
  uint64_t v = 0;
  for (; p < last; p++) {
    const int d = digitValue(*p, base);
    if (d < 0) return false;
    v = (v > (UINT64_MAX - static_cast<unsigned>(d)) / static_cast<unsigned>(base))
            ? UINT64_MAX
            : v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
  }
  *value = v;
  return true;
}

// nan or nan(n-char-sequence): a quiet NaN; a sequence that reads whole as
// an unsigned number gives the low 51 bits of its payload.
bool readNan(const char* p, const char* last, bool negative, double* value) {
  uint64_t payload = 0;
  if (!isWord(p, last, "nan")) {
    if (last - p < 5 || !isWord(p, p + 4, "nan(") || last[-1] != ')') return false;
    for (const char* q = p + 4; q < last - 1; q++)
      if (digitValue(*q, 36) < 0 && *q != '_') return false;
    if (!wholeUnsigned(p + 4, last - 1, &payload)) payload = 0;
  }
  const uint64_t bits = (negative ? 0x8000000000000000u : 0) | 0x7ff8000000000000u |
                        (payload & ((uint64_t{1} << 51) - 1));
  std::memcpy(value, &bits, sizeof bits);
  return true;
}

// The digits after "0x": hex digits with at most one point, then an
// optional binary exponent p[+-]digits; rounded to nearest, ties to even.
// A binary exponent saturates here: far above what the digits of any field
// can bring back (each moves the point by 4 bits: a field of 2^40 bytes
// would be needed), and far from overflowing 64 bits.
const int64_t kExponentBound = int64_t{1} << 50;

bool readHex(const char* p, const char* last, bool negative, double* value) {
  uint64_t m = 0;        // the first 60 significant bits
  bool sticky = false;   // a nonzero digit past them
  int64_t exponent = 0;  // of the last bit of m (64 bits: long has 32 on Windows)
  bool point = false, digits = false;
  for (; p < last; p++) {
    if (*p == '.' && !point) {
      point = true;
      continue;
    }
    const int d = digitValue(*p, 16);
    if (d < 0) break;
    digits = true;
    if ((m >> 56) == 0) {
      m = m * 16 + static_cast<unsigned>(d);
      if (point) exponent -= 4;
    } else {
      sticky = sticky || d != 0;
      if (!point) exponent += 4;
    }
  }
  if (!digits) return false;
  if (p < last) {
    if (lower(*p) != 'p') return false;
    p++;
    bool minus = false;
    if (p < last && (*p == '+' || *p == '-')) minus = *p++ == '-';
    if (p == last) return false;
    int64_t e = 0;
    for (; p < last; p++) {
      const int d = digitValue(*p, 10);
      if (d < 0) return false;
      if (e < kExponentBound) e = e * 10 + d;
    }
    exponent += minus ? -e : e;
  }
  double result = 0.0;
  if (m != 0) {
    int length = 64;
    while ((m >> (length - 1)) == 0) length--;
    const int64_t top = exponent + length - 1;  // the exponent of the leading bit
    const int64_t precision = top >= -1022 ? 53 : 53 - (-1022 - top);
    if (top > 1023) {
      result = HUGE_VAL;
    } else if (precision >= 0) {
      const int64_t shift = length - precision;
      uint64_t kept = m;
      if (shift > 0) {
        kept = shift >= 64 ? 0 : m >> shift;
        const bool round = ((m >> (shift - 1)) & 1) != 0;
        const bool rest = sticky || (shift > 1 && (m & ((uint64_t{1} << (shift - 1)) - 1)) != 0);
        if (round && (rest || (kept & 1) != 0)) kept++;
        exponent += shift;
      }
      result = std::ldexp(static_cast<double>(kept), static_cast<int>(exponent));
    }
  }
  *value = negative ? -result : result;
  return true;
}

}  // namespace

StringRealForm stringRealFromForm(const char* first, const char* last, double* value) {
  const char* p = first;
  bool negative = false;
  if (p < last && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p == last) return kStringRealDecimal;
  const char c = lower(*p);
  bool read;
  if (c == 'i') {
    read = isWord(p, last, "inf") || isWord(p, last, "infinity");
    if (read) *value = negative ? -HUGE_VAL : HUGE_VAL;
  } else if (c == 'n') {
    read = readNan(p, last, negative, value);
  } else if (last - p > 2 && p[0] == '0' && lower(p[1]) == 'x' &&
             (digitValue(p[2], 16) >= 0 || p[2] == '.')) {
    read = readHex(p + 2, last, negative, value);
  } else {
    return kStringRealDecimal;
  }
  return read ? kStringRealRead : kStringRealMalformed;
}
