/*
 * text/double_fixed.h - the exact decimal text of a finite double with a
 * given number of decimals, rounded half to even as printf's "%.*f" rounds
 * it in the C locale, without the C library (whose printf is not exact on
 * every platform, and follows the locale): the value m 2^e is exact in
 * decimal, so its digits come from integer arithmetic on a few limbs.
 */
#ifndef MATRIX3D_TEXT_DOUBLE_FIXED_H
#define MATRIX3D_TEXT_DOUBLE_FIXED_H

#include <cstdint>
#include <cstring>

namespace m3dDoubleFixed {

// Enough for 2^1024 in base 10^9 (309 digits), and for the 1074 fraction
// bits of the smallest double in 32-bit limbs.
const int kIntegerLimbs = 36;
const int kFractionLimbs = 35;
const uint32_t kBillion = 1000000000u;

// The decimal digits of m 2^shift (shift >= 0) at out, most significant first; their end.
inline char* integerDigits(char* out, uint64_t m, int shift) {
  uint32_t limbs[kIntegerLimbs];  // base 10^9, least significant first
  int used = 0;
  do {
    limbs[used++] = static_cast<uint32_t>(m % kBillion);
    m /= kBillion;
  } while (m > 0);
  while (shift > 0) {
    const int step = shift < 28 ? shift : 28;
    uint64_t carry = 0;
    for (int j = 0; j < used; j++) {
      const uint64_t t = (uint64_t{limbs[j]} << step) + carry;
      limbs[j] = static_cast<uint32_t>(t % kBillion);
      carry = t / kBillion;
    }
    while (carry > 0) {
      limbs[used++] = static_cast<uint32_t>(carry % kBillion);
      carry /= kBillion;
    }
    shift -= step;
  }
  char* p = out;
  for (int j = used - 1; j >= 0; j--) {
    char group[9];
    uint32_t v = limbs[j];
    for (int d = 8; d >= 0; d--, v /= 10) group[d] = static_cast<char>('0' + v % 10);
    int first = 0;
    if (j == used - 1)
      while (first < 8 && group[first] == '0') first++;
    std::memcpy(p, group + first, static_cast<size_t>(9 - first));
    p += 9 - first;
  }
  return p;
}

// Adds one in the last place of the digits [first, last) (a '.' is
// skipped); true if a carry comes out of the first digit.
inline bool incrementDigits(char* first, char* last) {
  for (char* p = last; p-- > first;) {
    if (*p == '.') continue;
    if (*p != '9') {
      (*p)++;
      return false;
    }
    *p = '0';
  }
  return true;
}

}  // namespace m3dDoubleFixed

// Writes finite x with `decimals` digits after the point (at least 1), a
// '-' first for a negative number or -0, at out; returns the end. The text
// is at most 2 + 309 + 1 + decimals bytes.
inline char* m3dAppendDoubleFixed(char* out, double x, int decimals) {
  using namespace m3dDoubleFixed;
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  char* p = out;
  if (bits >> 63) *p++ = '-';
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  if (biased != 0) m |= uint64_t{1} << 52;
  const int e = (biased != 0 ? biased : 1) - 1075;  // x = m 2^e
  // The fraction: m's bits below 2^-e, over 2^k.
  const int k = e < 0 ? -e : 0;
  uint32_t fraction[kFractionLimbs] = {};
  const uint64_t integer = k == 0 ? m : k >= 64 ? 0 : m >> k;
  const uint64_t low = k == 0 ? 0 : k >= 64 ? m : m & ((uint64_t{1} << k) - 1);
  fraction[0] = static_cast<uint32_t>(low);
  fraction[1] = static_cast<uint32_t>(low >> 32);
  char* const digitsStart = p;
  p = integerDigits(p, integer, e > 0 ? e : 0);
  *p++ = '.';
  // Each decimal: the fraction times 10, the part at 2^k and above.
  const int used = (k + 31) / 32 + 1;
  auto nextDigit = [&]() {
    uint64_t carry = 0;
    for (int j = 0; j < used; j++) {
      const uint64_t t = uint64_t{fraction[j]} * 10 + carry;
      fraction[j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    // The bits at and above 2^k are the digit; they are taken off.
    const int q = k / 32, r = k % 32;
    uint64_t top = (carry << 32) | fraction[q];
    int digit;
    if (q + 1 < used) {
      top = (uint64_t{fraction[q + 1]} << 32 | fraction[q]) >> r;
      digit = static_cast<int>(top);
      fraction[q + 1] = 0;
    } else {
      digit = static_cast<int>(top >> r);
    }
    fraction[q] &= r == 0 ? 0u : static_cast<uint32_t>((uint64_t{1} << r) - 1);
    for (int j = q + 1; j < used; j++) fraction[j] = 0;
    return digit;
  };
  for (int d = 0; d < decimals; d++) *p++ = static_cast<char>('0' + (k == 0 ? 0 : nextDigit()));
  if (k > 0) {
    const int next = nextDigit();
    bool rest = false;
    for (int j = 0; j < used; j++) rest = rest || fraction[j] != 0;
    const bool odd = ((p[-1] - '0') & 1) != 0;
    if (next > 5 || (next == 5 && (rest || odd))) {
      if (incrementDigits(digitsStart, p)) {
        std::memmove(digitsStart + 1, digitsStart, static_cast<size_t>(p - digitsStart));
        *digitsStart = '1';
        p++;
      }
    }
  }
  return p;
}

#endif /* MATRIX3D_TEXT_DOUBLE_FIXED_H */
