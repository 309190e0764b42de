// trig/sin_cos_path.h - the double path of the sine and cosine for the
// angles most calls pass (2^-90 <= |x| < 2^23 degrees, 2^-12 <= |x| < 2^7
// radians), built twice: in trig/sin_cos.cpp with every product and sum
// rounded, in trig/sin_cos_fma.cpp with fused multiply-adds and SSE4.1's
// rounding to an integer, for the processors that have them. The float
// results are the same: only a double within the error bound that the
// rounding test takes is accepted, and the rest goes to the slow paths of
// trig/sin_cos.cpp. The fused path holds in every rounding mode (it rounds
// to an integer and to float by itself), the other asks for the mode.
//
// Everything here has internal linkage, so that no function built for one
// unit's instruction set can stand in for the other's at link time.
// Library-internal.
#ifndef MATRIX3D_TRIG_SIN_COS_PATH_H
#define MATRIX3D_TRIG_SIN_COS_PATH_H

#include <cmath>
#include <cstdint>
#include <cstring>

#include "fp/arch.h"

#if M3D_PATH_SSE
#include <emmintrin.h>
#endif

M3D_INTERNAL extern const double kM3dSinCosTurn[640][2];  // {sin, cos}(j*pi/256) rounded
M3D_INTERNAL extern const double kM3dSinCosPairs[18][2];  // sin_cos_path::kPairValue, twice
#if M3D_PATH_SSE
// The rounding test's constants, 32 bits a lane (sin low, sin high, cos
// low, cos high): what makes a midpoint's low 29 bits 256; the masks (29
// bits, the sine's exponent field, all of the cosine's high half); the
// bounds (512, 0, 512, INT32_MIN); the mask that clears 29 bits.
M3D_INTERNAL extern const int32_t kM3dSinCosBits[4][4];
#endif

// The slow paths (trig/sin_cos.cpp): the angles outside the ranges above,
// another rounding mode, and the doubles too near a midpoint to round (s
// and c first, where the common path has them). Degrees: x = n * 45/64 +
// rd (n modulo 512), bits are the float's.
M3D_INTERNAL void m3dSinCosDegreesRest(float degrees, float* s, float* c);
M3D_INTERNAL void m3dSinCosDegreesFinish(float* s, float* c, uint32_t bits, unsigned n, double rd,
                                         double sd, double cd);
M3D_INTERNAL void m3dSinCosRadiansRest(float radians, float* s, float* c);
M3D_INTERNAL void m3dSinCosRadiansFinish(float* s, float* c, float radians, double sd, double cd);

#if defined(MATRIX3D_TRIG_FMA)
// trig/sin_cos_fma.cpp (-mfma), where the processor has FMA (chosen in
// trig/sin_cos.cpp).
M3D_INTERNAL void m3dSinCosDegreesFma(float degrees, float* s, float* c);
M3D_INTERNAL void m3dSinCosRadiansFma(float radians, float* s, float* c);
#endif

namespace {
namespace sin_cos_path {

// Round to the nearest integer, ties to even (|t| < 2^51): t + 1.5 * 2^52
// has an ulp of 1, and the integer, modulo 2^32, in its low 32 bits.
constexpr double kShift = 0x1.8p52;

inline uint64_t doubleBits(double x) {
  uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}
inline uint32_t floatBits(float x) {
  uint32_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}
inline unsigned indexOf(double shifted) { return static_cast<uint32_t>(doubleBits(shifted)); }

// Whether the caller's rounding is to nearest, which the separate path's
// shifts that round to an integer and conversions to float need: 1 + 2^-60
// and 1 - 2^-60 are equal only there (1 in a register, out of the
// optimiser's sight; reading MXCSR costs more).
inline bool roundsToNearest() {
#if M3D_GNU_ASM && (M3D_ARCH_X86 || M3D_ARCH_AARCH64)
  double x = 1.0;
  __asm__("" : "+" M3D_ARCH_FLOAT_REG(x));
#else
  volatile double one = 1.0;
  const double x = one;
#endif
  return x + 0x1p-60 == x - 0x1p-60;
}

// The compiler told which way a test goes, so that the common path runs
// with no taken branch (GCC otherwise may jump over a tail call to reach it).
inline bool rarely(bool b) {
#if M3D_GNU_ASM
  return __builtin_expect(b, 0);
#else
  return b;
#endif
}

// Whether the float's exponent field, biased, is in [low, high): one
// unsigned compare of the bits without the sign.
inline bool exponentIn(uint32_t bits, unsigned low, unsigned high) {
  return (bits << 1) - (low << 24) < ((high - low) << 24);
}

// The constants of the double path (below) as pairs {x, x}
// (kM3dSinCosPairs, in this order), so that each is one operand of the
// instruction that takes it rather than a load and a broadcast.
enum PairName {
  kPairShift,
  kPairToTurn,  // degrees: 64/45, -45/64
  kPairMinusToDegrees,
  kPairDegrees1,
  kPairDegrees3,
  kPairDegrees5,
  kPairDegrees2,
  kPairDegrees4,
  kPairRadiansToTurn,
  kPairMinusHead,
  kPairMinusTail,
  kPairRadians3,
  kPairRadians5,
  kPairRadians2,
  kPairRadians4,
  kPairMinusP1,
  kPairMinusP2,
  kPairOne,
  kPairs
};

// Taylor coefficients of sin(k u) and cos(k u) - 1 in u: k u, (k u)^3/3!,
// (k u)^5/5!, (k u)^2/2!, (k u)^4/4!; for |k u| <= pi/512 (and a little)
// the next terms are below 2^-53 of the result (against k u and 1). In
// radians k = 1; in degrees k = pi/180, so that the exact remainder in
// degrees is the polynomials' variable, with no rounded product before.
struct InRadians {
  static constexpr double k1 = 1.0, k3 = -0x1.5555555555555p-3, k5 = 0x1.1111111111111p-7;
  static constexpr double k2 = -0.5, k4 = 0x1.5555555555555p-5;
  static constexpr int i1 = -1, i3 = kPairRadians3, i5 = kPairRadians5;  // k1 = 1
  static constexpr int i2 = kPairRadians2, i4 = kPairRadians4;
};
struct InDegrees {
  static constexpr double k1 = 0x1.1df46a2529d39p-6, k3 = -0x1.dbb820d942f78p-21,
                          k5 = 0x1.dad94eae10d70p-37;
  static constexpr double k2 = -0x1.3f6a1db141fbap-13, k4 = 0x1.09b116a83dc8ep-28;
  static constexpr int i1 = kPairDegrees1, i3 = kPairDegrees3, i5 = kPairDegrees5;
  static constexpr int i2 = kPairDegrees2, i4 = kPairDegrees4;
};

constexpr double k256OverPi = 0x1.45f306dc9c883p+6;
// The reduction in radians for |x| < 2^7 (|n| < 2^14): pi/256 in two parts,
// the first of 39 bits; r to about 2^-85, within 2^-53 of it where sin or
// cos is near 0, since such a float is more than 2^-27 from every multiple
// of pi/2 but 0.
constexpr double kPi256Head = 0x1.921fb54444p-7, kPi256Tail = -0x1.2e7b9676733afp-47;
// With fused multiply-adds, pi/256 in two doubles: h = x - n P1, rounded
// once, and r = h - n P2, each within 2^-52 of its value relative (in any
// rounding mode), with |n P2| < 2^-47. Only the linear term needs r: h in
// the squares and cubes moves each lane by less than 2^-53 of it
// (|r^2 - h^2| < 2^-54 against a table entry at most twice the result,
// |r^3 - h^3| / 6 against r), and takes h's rounding off the chain.
constexpr double kPi256P1 = 0x1.921fb54442d18p-7, kPi256P2 = 0x1.1a62633145c07p-61;

// In PairName's order.
constexpr double kPairValue[kPairs] = {
    kShift,        64.0 / 45.0,   -0.703125,     InDegrees::k1, InDegrees::k3, InDegrees::k5,
    InDegrees::k2, InDegrees::k4, k256OverPi,    -kPi256Head,   -kPi256Tail,   InRadians::k3,
    InRadians::k5, InRadians::k2, InRadians::k4, -kPi256P1,     -kPi256P2,     1.0};

// sin and cos as the two lanes of a pair.
#if M3D_PATH_SSE
using Pair = __m128d;
inline Pair load(const double* p) { return _mm_loadu_pd(p); }
inline Pair broadcast(double x) { return _mm_set1_pd(x); }
inline double first(Pair v) { return _mm_cvtsd_f64(v); }
inline double second(Pair v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
inline Pair pairOf(int i) { return _mm_load_pd(kM3dSinCosPairs[i]); }
inline Pair mul(Pair a, Pair b) { return _mm_mul_pd(a, b); }
inline Pair add(Pair a, Pair b) { return _mm_add_pd(a, b); }
inline Pair sub(Pair a, Pair b) { return _mm_sub_pd(a, b); }

// The rounding test and the rounding to float share one sum: the bits of
// each lane plus 2^28 + 256. Both lanes are more than 256 of their ulps
// from every point halfway between two floats (m3dClearOfMidpoints, lane
// by lane) if the low 29 bits of the sum are above 512; the sine is not
// zero, whose sign the slow path gives, if its exponent field is above 0;
// the cosine is not -0, which sums make when rounding downwards (a zero
// cosine is +0), if its high half is above INT32_MIN. Then the sum with
// those 29 bits cleared is each lane's nearest float, which the conversion
// keeps in any rounding mode. The constants are read from
// trig/sin_cos.cpp, where this unit cannot see them: otherwise the
// compiler builds them in registers, in more instructions than the test.
using Bits = __m128i;
inline __m128i constant(int i) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(kM3dSinCosBits[i]));
}
inline Bits offset(Pair v) { return _mm_add_epi64(_mm_castpd_si128(v), constant(0)); }
inline bool clear(Bits w) {
  const __m128i above = _mm_cmpgt_epi32(_mm_and_si128(w, constant(1)), constant(2));
  return _mm_movemask_ps(_mm_castsi128_ps(above)) == 15;
}
inline Pair nearestFloats(Bits w) { return _mm_castsi128_pd(_mm_and_si128(w, constant(3))); }

inline void store(Pair v, float* s, float* c) {
  const __m128 f = _mm_cvtpd_ps(v);
  _mm_store_ss(s, f);
  _mm_store_ss(c, _mm_shuffle_ps(f, f, 1));
}
#else
struct Pair {
  double lane[2];
};
inline Pair load(const double* p) { return {{p[0], p[1]}}; }
inline Pair broadcast(double x) { return {{x, x}}; }
inline double first(Pair v) { return v.lane[0]; }
inline double second(Pair v) { return v.lane[1]; }
inline Pair pairOf(int i) { return load(kM3dSinCosPairs[i]); }
inline Pair mul(Pair a, Pair b) { return {{a.lane[0] * b.lane[0], a.lane[1] * b.lane[1]}}; }
inline Pair add(Pair a, Pair b) { return {{a.lane[0] + b.lane[0], a.lane[1] + b.lane[1]}}; }
inline Pair sub(Pair a, Pair b) { return {{a.lane[0] - b.lane[0], a.lane[1] - b.lane[1]}}; }
inline bool clearOfMidpoints(double y) {
  return ((doubleBits(y) - (0x10000000u - 256u)) & 0x1fffffffu) > 512u;
}
using Bits = Pair;
inline Bits offset(Pair v) { return v; }
inline Pair nearestFloats(Bits v) { return v; }
inline bool clear(Pair v) {
  return (static_cast<int>(clearOfMidpoints(v.lane[0])) &
          static_cast<int>(clearOfMidpoints(v.lane[1])) & static_cast<int>(v.lane[0] != 0.0)) != 0;
}
inline void store(Pair v, float* s, float* c) {
  *s = static_cast<float>(v.lane[0]);
  *c = static_cast<float>(v.lane[1]);
}
#endif

// {sin, cos}(j*pi/256 + k u) for the table entry j in [0, 512): with
// {S, C} entry j and {C, -S} entry j + 128, {S, C} cos r + {C, -S} sin r,
// h standing for u in all but the linear term (the same in degrees). The
// relative error of each lane is a few units of 2^-52 from the roundings
// (fused or not, in any order and rounding mode) and below 2^-53 from the
// polynomials; the rounding test and the slow paths take 2^-45, a wide
// margin.
template <class Arithmetic, class Unit>
inline Pair evaluate(const double* entry, Pair h, Pair u) {
  using A = Arithmetic;
  const Pair sc = load(entry);
  const Pair h2 = mul(h, h);
  const Pair sr = A::mulAdd(mul(h, h2), A::mulAdd(h2, pairOf(Unit::i5), pairOf(Unit::i3)),
                            Unit::i1 < 0 ? u : mul(u, pairOf(Unit::i1)));
  const Pair cr =
      A::mulAdd(h2, A::mulAdd(h2, pairOf(Unit::i4), pairOf(Unit::i2)), pairOf(kPairOne));
  return A::mulAdd(sc, cr, mul(load(entry + 256), sr));
}

// The byte offset of entry n & 511 of the table from t = n + kShift,
// which the loads take as an index register (an entry is 16 bytes, more
// than an address's scale).
inline unsigned entryOffset(Pair t) { return (indexOf(first(t)) << 4) & (511u << 4); }
inline const double* entryAt(unsigned offset) {
  return reinterpret_cast<const double*>(reinterpret_cast<const char*>(kM3dSinCosTurn) + offset);
}

// Degrees, x exact in double with |x| < 2^23: x = n * 45/64 + rd exactly
// (45/64 has 6 bits, n at most 25, and rd needs at most 24). A zero sine
// (x a multiple of 180) has the sign of x, which a sum cannot give: the
// rounding test sends it to the slow path.
template <class Arithmetic>
inline void degreesCore(double x, uint32_t bits, float* s, float* c) {
  using A = Arithmetic;
  const Pair xv = broadcast(x);
  Pair t, rd;
  if constexpr (A::kFused) {
    const Pair n = A::nearestInteger(mul(xv, pairOf(kPairToTurn)));
    t = add(n, pairOf(kPairShift));
    rd = A::mulAdd(n, pairOf(kPairMinusToDegrees), xv);  // exact
  } else {
    t = A::mulAdd(xv, pairOf(kPairToTurn), pairOf(kPairShift));
    rd = A::mulAdd(sub(t, pairOf(kPairShift)), pairOf(kPairMinusToDegrees), xv);  // exact
  }
  const unsigned at = entryOffset(t);
  const Pair v = evaluate<A, InDegrees>(entryAt(at), rd, rd);
  const Bits w = offset(v);
  if (rarely(!clear(w))) {
    return m3dSinCosDegreesFinish(s, c, bits, at >> 4, first(rd), first(v), second(v));
  }
  store(A::kFused ? nearestFloats(w) : v, s, c);
}

template <class Arithmetic>
inline void degrees(float degrees, float* s, float* c) {
  using A = Arithmetic;
  const uint32_t bits = floatBits(degrees);
  // Below 2^-90 degrees the sine may be a denormal float (or zero), and from
  // 2^23 on the angle is an integer, reduced modulo 360 first.
  if (rarely((!A::kFused && !roundsToNearest()) || !exponentIn(bits, 127 - 90, 150))) {
    return m3dSinCosDegreesRest(degrees, s, c);
  }
  degreesCore<A>(degrees, bits, s, c);
}

// Radians, 2^-12 <= |x| < 2^7.
template <class Arithmetic>
inline void radians(float radians, float* s, float* c) {
  using A = Arithmetic;
  const uint32_t bits = floatBits(radians);
  if (rarely((!A::kFused && !roundsToNearest()) || !exponentIn(bits, 127 - 12, 127 + 7))) {
    return m3dSinCosRadiansRest(radians, s, c);
  }
  const Pair x = broadcast(radians);
  Pair t, h, r;
  if constexpr (A::kFused) {
    const Pair n = A::nearestInteger(mul(x, pairOf(kPairRadiansToTurn)));
    t = add(n, pairOf(kPairShift));
    h = A::mulAdd(n, pairOf(kPairMinusP1), x);
    r = A::mulAdd(n, pairOf(kPairMinusP2), h);
  } else {
    t = A::mulAdd(x, pairOf(kPairRadiansToTurn), pairOf(kPairShift));
    const Pair n = sub(t, pairOf(kPairShift));
    h = r = A::mulAdd(n, pairOf(kPairMinusTail), A::mulAdd(n, pairOf(kPairMinusHead), x));
  }
  const Pair v = evaluate<A, InRadians>(entryAt(entryOffset(t)), h, r);
  const Bits w = offset(v);
  if (rarely(!clear(w))) return m3dSinCosRadiansFinish(s, c, radians, first(v), second(v));
  store(A::kFused ? nearestFloats(w) : v, s, c);
}

}  // namespace sin_cos_path
}  // namespace

#endif  // MATRIX3D_TRIG_SIN_COS_PATH_H
