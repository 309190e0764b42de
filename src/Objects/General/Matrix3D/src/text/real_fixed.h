/*
 * text/real_fixed.h - a float as printf's "%15.6f " writes it in the C
 * locale, formatted here: the bytes depend neither on the locale nor on the
 * C library. Shared by the matrix file writer and matrix3DRealText, so that
 * its callers write the same bytes. (NaN keeps its sign, "-nan", as glibc prints
 * it.)
 */
#ifndef MATRIX3D_REAL_TEXT_H
#define MATRIX3D_REAL_TEXT_H

#include <cstdint>
#include <cstring>

/* Longest "%15.6f " field of a float: sign, 39 digits, point, 6 digits, space. */
#define M3D_REAL_TEXT_MAX 48

namespace m3dRealText {

// "00" to "99", a constant literal: two digits per division.
inline const char* digitPairs() {
  return "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
         "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
         "8081828384858687888990919293949596979899";
}

// Writes the decimal digits of v (an unsigned integer of any width)
// ending just before `end`; returns the start.
template <typename Unsigned>
inline char* digitsBackwards(char* end, Unsigned v) {
  const char* const pairs = digitPairs();
  while (v >= 100) {
    const unsigned pair = static_cast<unsigned>(v % 100);
    v /= 100;
    end -= 2;
    std::memcpy(end, pairs + 2 * pair, 2);
  }
  const unsigned last = static_cast<unsigned>(v);
  if (last >= 10) {
    end -= 2;
    std::memcpy(end, pairs + 2 * last, 2);
  } else {
    *--end = static_cast<char>('0' + last);
  }
  return end;
}

// Exactly nine digits of v < 10^9, leading zeros included; returns the start.
inline char* nineDigitsBackwards(char* end, uint32_t v) {
  const char* const pairs = digitPairs();
  for (int i = 0; i < 4; i++, v /= 100) {
    end -= 2;
    std::memcpy(end, pairs + 2 * (v % 100), 2);
  }
  *--end = static_cast<char>('0' + v);
  return end;
}

// The digits of m * 2^e (m < 2^24, 0 <= e <= 104, so below 2^128) ending
// before `end`; returns the start.
inline char* scaledDigitsBackwards(char* end, uint64_t m, int e) {
  if (e <= 40) return digitsBackwards(end, m << e);  // below 2^64
  // The value as four 32-bit limbs, most significant first, divided by 10^9
  // in turn (each step fits in 64 bits): no 128-bit type needed, and twice
  // as fast as unsigned __int128's division by 100 on x86-64.
  const uint64_t high = e >= 64 ? m << (e - 64) : m >> (64 - e);
  const uint64_t low = e >= 64 ? 0 : m << e;
  uint32_t limbs[4] = {static_cast<uint32_t>(high >> 32), static_cast<uint32_t>(high),
                       static_cast<uint32_t>(low >> 32), static_cast<uint32_t>(low)};
  for (;;) {
    uint64_t rest = 0;
    bool more = false;
    for (uint32_t& limb : limbs) {
      const uint64_t part = rest << 32 | limb;
      limb = static_cast<uint32_t>(part / 1000000000u);
      rest = part % 1000000000u;
      more = more || limb != 0;
    }
    if (!more) return digitsBackwards(end, static_cast<uint32_t>(rest));
    end = nineDigitsBackwards(end, static_cast<uint32_t>(rest));
  }
}

// Exactly six digits of v < 10^6, leading zeros included.
inline void sixDigits(char* out, uint32_t v) {
  const char* const pairs = digitPairs();
  std::memcpy(out, pairs + 2 * (v / 10000), 2);
  std::memcpy(out + 2, pairs + 2 * (v / 100 % 100), 2);
  std::memcpy(out + 4, pairs + 2 * (v % 100), 2);
}

// The text from start to end right-aligned in 15 columns, then a space:
// one field of a matrix line.
inline char* field(char* out, const char* start, const char* end) {
  const int length = static_cast<int>(end - start);
  for (int pad = length; pad < 15; pad++) *out++ = ' ';
  std::memcpy(out, start, static_cast<size_t>(length));
  out += length;
  *out++ = ' ';
  return out;
}

}  // namespace m3dRealText

// Appends x as "%15.6f " prints it (x widened to double is exact): the
// value rounded to 6 decimals, ties to even, right-aligned in 15 columns,
// then a space. Writes at most M3D_REAL_TEXT_MAX bytes; returns the end.
inline char* m3dAppendReal(char* out, float x) {
  using m3dRealText::digitsBackwards;
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  const uint32_t fraction = bits & 0x7fffff;

  char text[M3D_REAL_TEXT_MAX];
  char* const end = text + sizeof text;
  char* start;
  if (biased == 0xff) {
    start = end - 3;
    std::memcpy(start, fraction != 0 ? "nan" : "inf", 3);
  } else {
    // |x| = m * 2^e exactly.
    const uint64_t m = biased != 0 ? (fraction | 0x800000u) : fraction;
    const int e = biased != 0 ? biased - 150 : -149;
    if (e >= 0) {
      // An integer (up to 2^128): no fraction digits to round.
      start = end - 7;
      std::memcpy(start, ".000000", 7);
      start = m3dRealText::scaledDigitsBackwards(start, m, e);
    } else {
      // Round m * 10^6 / 2^k to an integer, ties to even; m * 10^6 < 2^44.
      const int k = -e;
      const uint64_t scaled = m * 1000000u;
      uint64_t q = 0;
      if (k < 64) {
        q = scaled >> k;
        const uint64_t rest = scaled & ((uint64_t{1} << k) - 1);
        const uint64_t half = uint64_t{1} << (k - 1);
        if (rest > half || (rest == half && (q & 1) != 0)) q++;
      }
      char* point = end - 7;
      m3dRealText::sixDigits(point + 1, static_cast<uint32_t>(q % 1000000u));
      *point = '.';
      start = digitsBackwards(point, q / 1000000u);
    }
  }
  if (negative) *--start = '-';
  return m3dRealText::field(out, start, end);
}

#endif /* MATRIX3D_REAL_TEXT_H */
