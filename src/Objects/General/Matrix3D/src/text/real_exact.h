/*
 * text/real_exact.h - a float in the "%15.6f " form that reads back
 * as the same float: the bytes of m3dAppendReal where its six decimals read
 * back so, else the fewest more decimals that do (right-aligned in 15
 * columns, then a space, as before). Shared by matrix3DRealText and the
 * other writers. Reading back is the caller's: the reader's own parse,
 * so that "reads back" means what the reader makes of the text.
 */
#ifndef MATRIX3D_REAL_TEXT_EXACT_H
#define MATRIX3D_REAL_TEXT_EXACT_H

#include <cstdint>
#include <cstring>

#include "text/real_fixed.h"

/* Longest field: a float that needs more than six decimals is below 16 in
 * magnitude, and its exact value has at most 149 decimals. */
#define M3D_REAL_TEXT_EXACT_MAX 160

namespace m3dRealTextExact {

// The decimals of the fraction of m * 2^-k (m < 2^24, 0 < k <= 149), exactly
// (the fraction is an integer below 2^k, times 10 for each digit), up to 11
// past the first nonzero one (nine significant digits always read back) or
// to the last: returns their count; *sticky tells whether more would follow.
inline int fractionDigits(uint64_t m, int k, char* digits, bool* sticky) {
  uint32_t limbs[5] = {0, 0, 0, 0, 0};  // little-endian, 160 bits
  const uint64_t fraction = k >= 64 ? m : m & ((uint64_t{1} << k) - 1);
  limbs[0] = static_cast<uint32_t>(fraction);
  limbs[1] = static_cast<uint32_t>(fraction >> 32);
  const int q = k / 32, r = k % 32, used = (k + 4) / 32 + 1;  // limbs the digits reach
  int count = 0, last = k;
  bool nonzero = fraction != 0;
  for (; count < last && nonzero; count++) {
    uint64_t carry = 0;
    for (int j = 0; j < used; j++) {
      const uint64_t t = uint64_t{limbs[j]} * 10 + carry;
      limbs[j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    // Below 10 * 2^k: the digit is bits k to k + 3.
    const uint64_t window = limbs[q] | (q + 1 < 5 ? uint64_t{limbs[q + 1]} << 32 : 0);
    const int digit = static_cast<int>((window >> r) & 15);
    digits[count] = static_cast<char>('0' + digit);
    limbs[q] &= r == 0 ? 0u : (uint32_t{1} << r) - 1;
    for (int j = q + 1; j < 5; j++) limbs[j] = 0;
    if (digit != 0 && last == k && count + 12 < k) last = count + 12;
    nonzero = false;
    for (int j = 0; j <= q && !nonzero; j++) nonzero = limbs[j] != 0;
  }
  *sticky = nonzero;
  return count;
}

// Writes [-]integer.decimals (the first n of `digits`, rounded to nearest,
// ties to even, by the ones after them up to `count` and whether more
// nonzero ones follow) as a field of 15 columns and a space; returns the end.
inline char* fixedField(char* out, bool negative, uint32_t integer, const char* digits, int count,
                        bool sticky, int n) {
  char kept[M3D_REAL_TEXT_EXACT_MAX];
  for (int i = 0; i < n; i++) kept[i] = i < count ? digits[i] : '0';
  bool up = false;
  if (n < count) {
    bool rest = sticky;
    for (int i = n + 1; i < count && !rest; i++) rest = digits[i] != '0';
    const char d = digits[n];
    up = d > '5' || (d == '5' && (rest || ((n > 0 ? kept[n - 1] : '0' + integer) & 1) != 0));
  }
  for (int i = n - 1; up && i >= 0; i--) {
    up = kept[i] == '9';
    kept[i] = up ? '0' : static_cast<char>(kept[i] + 1);
  }
  if (up) integer++;
  char text[M3D_REAL_TEXT_EXACT_MAX];
  char* const end = text + sizeof text;
  char* start = end - n;
  std::memcpy(start, kept, static_cast<size_t>(n));
  *--start = '.';
  start = m3dRealText::digitsBackwards(start, integer);
  if (negative) *--start = '-';
  return m3dRealText::field(out, start, end);
}

// A NaN with a payload as the reader takes it back: [-]nan(0x...), the
// payload where the reader finds it, at the top of a double's (the reader
// quiets a signalling NaN). In 15 columns and a space, as the numbers.
inline char* nanField(char* out, bool negative, uint32_t payload) {
  char text[32];
  char* const end = text + sizeof text;
  char* start = end;
  *--start = ')';
  uint64_t v = uint64_t{payload} << 29;
  do {
    *--start = "0123456789abcdef"[v & 15];
    v >>= 4;
  } while (v != 0);
  start -= 6;
  std::memcpy(start, "nan(0x", 6);
  if (negative) *--start = '-';
  return m3dRealText::field(out, start, end);
}

inline uint32_t bitsOf(float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// Whether the field [start, end) reads back as x.
template <typename ReadBack>
bool readsBack(const char* start, const char* end, float x, ReadBack& readBack) {
  char field[M3D_REAL_TEXT_EXACT_MAX + 1];
  const size_t length = static_cast<size_t>(end - start);
  std::memcpy(field, start, length);
  field[length] = '\0';
  return bitsOf(readBack(static_cast<const char*>(field))) == bitsOf(x);
}

}  // namespace m3dRealTextExact

/*
 * Appends x as m3dAppendReal does where that reads back as x through
 * readBack (a callable: float readBack(const char* field)), else with the
 * fewest more decimals that do. Infinity and a NaN without a payload are
 * written as m3dAppendReal writes them, a NaN with one as nan(0x...) (a
 * signalling NaN reads back quiet). At most M3D_REAL_TEXT_EXACT_MAX bytes.
 */
template <typename ReadBack>
inline char* m3dAppendRealExact(char* out, float x, ReadBack readBack) {
  using namespace m3dRealTextExact;
  char* const end = m3dAppendReal(out, x);
  const uint32_t bits = bitsOf(x);
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  const uint64_t m = biased != 0 ? ((bits & 0x7fffff) | 0x800000u) : (bits & 0x7fffff);
  const int k = biased != 0 ? 150 - biased : 149;  // |x| = m * 2^-k
  if (biased == 0xff) {
    // Infinity, and a quiet NaN without a payload ("nan", "-nan"), read back.
    const uint32_t payload = bits & 0x3fffff;
    if ((bits & 0x7fffff) == 0 || ((bits & 0x400000) != 0 && payload == 0)) return end;
    return nanField(out, (bits >> 31) != 0, payload);
  }
  if (m == 0 || k <= 6) return end;
  int trailing = 0;
  while (((m >> trailing) & 1) == 0) trailing++;
  if (k - trailing <= 6) return end;  // six decimals are exact
  if (biased != 0 && k <= 38) {
    // Six decimals q / 10^6 read back if they lie within half a unit in the
    // last place of x, 2^-(k+1) (with room for the rounding to double on
    // the way): always for k <= 19 (|x| >= 16), since they are within 2^-21.
    const uint64_t scaled = m * 1000000u;
    uint64_t q = scaled >> k;
    const uint64_t rest = scaled & ((uint64_t{1} << k) - 1), half = uint64_t{1} << (k - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) q++;
    const uint64_t image = q << k;
    const uint64_t diff = image > scaled ? image - scaled : scaled - image;
    if (m != 0x800000u && 2 * diff < 1000000u - 2) return end;
  }
  if (readsBack(out, end, x, readBack)) return end;
  char digits[149];
  bool sticky;
  const int count = fractionDigits(m, k, digits, &sticky);
  const uint32_t integer = k >= 24 ? 0u : static_cast<uint32_t>(m >> k);
  int first = 0;
  while (first < count && digits[first] == '0') first++;
  const bool negative = (bits >> 31) != 0;
  for (int n = first > 7 ? first : 7; n < count; n++) {
    char* const field = fixedField(out, negative, integer, digits, count, sticky, n);
    if (readsBack(out, field, x, readBack)) return field;
  }
  // All the digits there are (exact), or the first eleven significant ones.
  return fixedField(out, negative, integer, digits, count, sticky, count);
}

#endif /* MATRIX3D_REAL_TEXT_EXACT_H */
