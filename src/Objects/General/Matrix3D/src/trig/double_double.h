// trig/double_double.h - what the sine, cosine and inverse functions share:
// double-double arithmetic (a value as the unevaluated sum hi + lo, built
// from IEEE double +, -, * alone: no fused multiply-add), the tables, and
// the rounding of a result to float. Library-internal.
#ifndef MATRIX3D_TRIG_CORE_H
#define MATRIX3D_TRIG_CORE_H

#include "fp/exact.h"

#include <cstdint>
#include <cstring>

struct M3dDD {
  double hi, lo;
};

extern const M3dDD kM3dSinPi256[129];                     // sin(j*pi/256), j = 0..128
M3D_INTERNAL extern const double kM3dSinCosTurn[640][2];  // {sin, cos}(j*pi/256) rounded
extern const M3dDD kM3dAtan64[65];                        // atan(k/64), k = 0..64
extern const uint32_t kM3dInvPiBits[32];

// pi/256, pi/180, 180/pi, pi/2 and pi, each hi + lo.
constexpr M3dDD kM3dPi256 = {0x1.921fb54442d18p-7, 0x1.1a62633145c07p-61};
constexpr M3dDD kM3dPi180 = {0x1.1df46a2529d39p-6, 0x1.5c1d8becdd291p-62};
constexpr M3dDD kM3d180Pi = {0x1.ca5dc1a63c1f8p+5, -0x1.1e7ab456405f9p-49};
constexpr M3dDD kM3dPiHalf = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr M3dDD kM3dPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};

inline uint64_t m3dDoubleBits(double x) {
  uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}
inline double m3dDoubleFromBits(uint64_t u) {
  double x;
  std::memcpy(&x, &u, sizeof x);
  return x;
}
inline uint32_t m3dFloatBits(float x) {
  uint32_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

// The NaN a function gives for x: x itself, quieted, if it is a NaN, else
// the quiet NaN 0x7fc00000: the same bits on every platform (arithmetic
// would give each instruction set's default NaN for inf - inf, and RISC-V's
// for every NaN).
inline float m3dNaNFor(float x) {
  uint32_t bits = 0x7fc00000u;
  if (x != x) {
    std::memcpy(&bits, &x, sizeof bits);
    bits |= 0x00400000u;
  }
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Exact sum: s + e = a + b (Knuth), for any a and b.
inline M3dDD m3dTwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}
// Exact sum when |a| >= |b| or a = 0 (Dekker).
inline M3dDD m3dFastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}
// Exact product (Dekker, with Veltkamp's splitting into 26-bit halves).
inline M3dDD m3dTwoProd(double a, double b) {
  const double p = a * b;
  const double ca = 134217729.0 * a, cb = 134217729.0 * b;
  const double ah = ca - (ca - a), al = a - ah;
  const double bh = cb - (cb - b), bl = b - bh;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}
inline M3dDD m3dAdd(M3dDD a, M3dDD b) {
  const M3dDD s = m3dTwoSum(a.hi, b.hi);
  return m3dFastTwoSum(s.hi, s.lo + (a.lo + b.lo));
}
inline M3dDD m3dMul(M3dDD a, M3dDD b) {
  const M3dDD p = m3dTwoProd(a.hi, b.hi);
  return m3dFastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}
inline M3dDD m3dMulD(M3dDD a, double b) {
  const M3dDD p = m3dTwoProd(a.hi, b);
  return m3dFastTwoSum(p.hi, p.lo + a.lo * b);
}
inline M3dDD m3dNeg(M3dDD a) { return {-a.hi, -a.lo}; }

// The float nearest hi + lo (normalised, |lo| <= half an ulp of hi): hi is
// first rounded to odd with lo as the sticky bit, so that the second
// rounding, to float, cannot be a double rounding.
inline float m3dRoundToFloat(M3dDD v) {
  uint64_t bits = m3dDoubleBits(v.hi);
  if (v.lo != 0.0 && (bits & 1u) == 0) {
    // The neighbour of hi on lo's side: one more in magnitude when lo has
    // hi's sign, one less otherwise.
    bits += ((v.lo > 0.0) == (v.hi > 0.0)) ? 1 : static_cast<uint64_t>(-1);
  }
  return static_cast<float>(m3dDoubleFromBits(bits));
}

// Whether y is more than 256 of its ulps (2^-44 of y at most) from every
// point halfway between two floats, so that a value within 2^-45 of y has
// y's rounding. Where floats are normal, such points are the doubles whose
// low 29 bits are 0x10000000; denormal results need m3dRoundIfClear.
inline bool m3dClearOfMidpoints(double y) {
  return ((m3dDoubleBits(y) - (0x10000000u - 256u)) & 0x1fffffffu) > 512u;
}

// The float nearest y, and whether every value within y*relErr of y
// rounds to it too (y itself keeps the sign of a zero).
inline bool m3dRoundIfClear(double y, double relErr, float* out) {
  const double e = y * relErr;
  const float lo = static_cast<float>(y - e), hi = static_cast<float>(y + e);
  *out = static_cast<float>(y);
  return lo == hi;
}

// sin and cos of theta (|theta| <= 4) as double-doubles, relative error
// below 2^-100: the slow path of the inverse functions.
void m3dSinCosDD(double theta, M3dDD* s, M3dDD* c);

#endif  // MATRIX3D_TRIG_CORE_H
