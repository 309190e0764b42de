// Correctly rounded sine and cosine, in degrees and in radians.
//
// The angle is reduced exactly to n*pi/256 + r (|r| <= pi/512 and a little):
// in degrees by exact double arithmetic (and integer arithmetic modulo 360
// above 2^23), in radians by Cody-Waite below 2^16 and by integer
// multiplication with the bits of 1/pi above. Then
// sin(n*pi/256 + r) = S cos r + C sin r, with S and C from a table of the
// whole turn and two short polynomials in r, in double. When that double
// lies too near a point halfway between two floats to know its rounding,
// the same sum is taken again in double-double (relative error below
// 2^-100) and rounded from there.
#include <atomic>

#include "Matrix3D.h"
#include "fp/default_env.h"
#include "trig/double_double.h"
#include "trig/sin_cos_double.h"
#include "trig/sin_cos_path.h"

namespace {

struct Reduced {
  unsigned n;     // the angle is n*pi/256 + r; n counts modulo 512
  double rh, rl;  // r = rh + rl in radians
};

// Round to the nearest integer, ties to even (|t| < 2^51): t + 1.5 * 2^52
// has an ulp of 1, and the integer, modulo 2^32, in its low 32 bits.
constexpr double kRoundingShift = 0x1.8p52;
inline double roundToInteger(double t) { return (t + kRoundingShift) - kRoundingShift; }
inline unsigned indexOf(double shifted) { return static_cast<uint32_t>(m3dDoubleBits(shifted)); }

inline unsigned toIndex(double n) { return static_cast<unsigned>(static_cast<int>(n)); }

// Bound of the relative error of the double path (fastSinCos and
// sin_cos_path::evaluate, fused or not): a few units of 2^-53 from the
// roundings, below 2^-53 from the polynomials; taken with a wide margin.
constexpr double kFastError = 0x1p-45;

// Taylor coefficients; for |r| <= pi/512 the next terms are below 2^-53
// of the result (r^7/7! and r^6/6! against r and 1).
constexpr double kS3 = -0x1.5555555555555p-3, kS5 = 0x1.1111111111111p-7;
constexpr double kC2 = -0.5, kC4 = 0x1.5555555555555p-5;

// sin and cos of n*pi/256 + r in double (|r| <= pi/512 and a little), each
// within kFastError of its value, relative, with S and C the table's sine
// and cosine of n*pi/256.
inline void fastSinCos(unsigned n, double r, double* s, double* c) {
  const double r2 = r * r;
  const double sr = r + r * r2 * (kS3 + r2 * kS5);
  const double cm1 = r2 * (kC2 + r2 * kC4);  // cos r - 1
  const double S = kM3dSinCosTurn[n & 511u][0], C = kM3dSinCosTurn[(n + 128u) & 511u][0];
  *s = S + (S * cm1 + C * sr);
  *c = C + (C * cm1 - S * sr);
}

// 1/k! for k = 2..15, each hi + lo.
const M3dDD kInverseFactorial[14] = {{0x1p-1, 0x0p+0},
                                     {0x1.5555555555555p-3, 0x1.5555555555555p-57},
                                     {0x1.5555555555555p-5, 0x1.5555555555555p-59},
                                     {0x1.1111111111111p-7, 0x1.1111111111111p-63},
                                     {0x1.6c16c16c16c17p-10, -0x1.f49f49f49f49fp-65},
                                     {0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-73},
                                     {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
                                     {0x1.71de3a556c734p-19, -0x1.c154f8ddc6cp-73},
                                     {0x1.27e4fb7789f5cp-22, 0x1.cbbc05b4fa99ap-76},
                                     {0x1.ae64567f544e4p-26, -0x1.c062e06d1f209p-80},
                                     {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
                                     {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
                                     {0x1.93974a8c07c9dp-37, 0x1.05d6f8a2efd1fp-92},
                                     {0x1.ae7f3e733b81fp-41, 0x1.1d8656b0ee8cbp-97}};

// sum over i >= 0 of (-r2)^i / (first + 2i)!, for the terms up to 1/15!.
M3dDD alternatingSeries(M3dDD r2, int first) {
  int k = 15 - ((15 - first) & 1);  // the last k of first's parity
  M3dDD p = kInverseFactorial[k - 2];
  for (k -= 2; k >= first; k -= 2) {
    p = m3dAdd(kInverseFactorial[k - 2], m3dNeg(m3dMul(r2, p)));
  }
  return p;
}

void slowSinCos(const Reduced& a, M3dDD* s, M3dDD* c) {
  const M3dDD r = m3dFastTwoSum(a.rh, a.rl);
  const M3dDD r2 = m3dMul(r, r);
  // sin r = r - r*r2*(1/3! - r2/5! + ...), cos r - 1 = -r2*(1/2! - r2/4! + ...)
  const M3dDD sr = m3dAdd(r, m3dNeg(m3dMul(m3dMul(r, r2), alternatingSeries(r2, 3))));
  const M3dDD cm1 = m3dNeg(m3dMul(r2, alternatingSeries(r2, 2)));
  const unsigned j = a.n & 127u;
  const M3dDD S = kM3dSinPi256[j], C = kM3dSinPi256[128 - j];
  const M3dDD sa = m3dAdd(S, m3dAdd(m3dMul(S, cm1), m3dMul(C, sr)));
  const M3dDD ca = m3dAdd(C, m3dAdd(m3dMul(C, cm1), m3dNeg(m3dMul(S, sr))));
  switch ((a.n >> 7) & 3u) {
    case 0:
      *s = sa;
      *c = ca;
      break;
    case 1:
      *s = ca;
      *c = m3dNeg(sa);
      break;
    case 2:
      *s = m3dNeg(sa);
      *c = m3dNeg(ca);
      break;
    default:
      *s = m3dNeg(ca);
      *c = sa;
      break;
  }
}

// The float results of the double path (n, r), and whether its error
// leaves no doubt about them (where they are normal floats).
inline bool fastRounded(unsigned n, double r, double* sd, double* cd, float* s, float* c) {
  fastSinCos(n, r, sd, cd);
  *s = static_cast<float>(*sd);
  *c = static_cast<float>(*cd);
  return (static_cast<int>(m3dClearOfMidpoints(*sd)) &
          static_cast<int>(m3dClearOfMidpoints(*cd))) != 0;
}

// The results of the double path (sd, cd): those it left open (or that
// may be denormal) from the angle reduced again with r in double-double.
M3D_OUT_OF_LINE void finishSlowly(const Reduced& a, double sd, double cd, float* s, float* c) {
  const bool sinClear = m3dRoundIfClear(sd, kFastError, s);
  const bool cosClear = m3dRoundIfClear(cd, kFastError, c);
  if (sinClear && cosClear) return;
  M3dDD ss, cc;
  slowSinCos(a, &ss, &cc);
  if (!sinClear) *s = m3dRoundToFloat(ss);
  if (!cosClear) *c = m3dRoundToFloat(cc);
}

// 2^e mod 360 for e >= 0: 360 = 8 * 45, and 2 has order 12 modulo 45.
unsigned powerOfTwoMod360(unsigned e) {
  static const unsigned char kMod45[12] = {1, 2, 4, 8, 16, 32, 19, 38, 31, 17, 34, 23};
  return e < 3 ? 1u << e : 8u * kMod45[(e - 3) % 12];
}

int64_t toSigned(uint64_t u) {
  return u < (uint64_t{1} << 63) ? static_cast<int64_t>(u) : -static_cast<int64_t>(~u) - 1;
}

// The 32 bits of 1/pi from bit i on (i >= -31; bits before the first are 0).
uint32_t inversePiBitsAt(int i) {
  const unsigned p = static_cast<unsigned>(i + 63);  // 64 zero bits in front
  const unsigned w = p >> 5, shift = p & 31;
  const uint64_t hi = w < 2 ? 0 : kM3dInvPiBits[w - 2];
  const uint64_t lo = w + 1 < 2 ? 0 : kM3dInvPiBits[w - 1];
  return static_cast<uint32_t>(((hi << 32) | lo) >> (32 - shift));
}

// Payne-Hanek: x = m * 2^e (|x| >= 2^16) times 256/pi, as the integer part
// modulo 512 and a 128-bit fraction, from a 160-bit window of 1/pi. Bits of
// 1/pi before the window only add multiples of 512; those after it, less
// than 2^-104.
Reduced reduceLarge(uint32_t bits) {
  const uint64_t m = (bits & 0x7fffffu) | 0x800000u;
  const int e = static_cast<int>((bits >> 23) & 0xff) - 150;
  const int first = e - 23;  // m * W * 2^-128, W the window as an integer
  uint32_t limb[5];
  uint64_t carry = 0;
  for (int u = 4; u >= 0; u--) {
    carry += m * inversePiBitsAt(first + 32 * u);
    limb[4 - u] = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
  unsigned n = limb[4] & 511u;
  const uint64_t high = (uint64_t{limb[3]} << 32) | limb[2];
  const uint64_t low = (uint64_t{limb[1]} << 32) | limb[0];
  if (high >> 63) n += 1;  // the fraction taken in [-1/2, 1/2)
  // fraction * 2^64 = signed(high) + low * 2^-64, in two exact parts and a
  // rounded one (error below 2^-106 of the fraction's unit).
  const double top = static_cast<double>(toSigned(high & ~uint64_t{0x7ff}));
  const double rest = static_cast<double>(static_cast<int>(high & 0x7ff)) +
                      static_cast<double>(low >> 11) * 0x1p-53;
  M3dDD f = m3dTwoSum(top, rest);
  f.hi *= 0x1p-64;
  f.lo *= 0x1p-64;
  M3dDD r = m3dMul(f, kM3dPi256);
  if (bits >> 31) {
    n = 0u - n;
    r = m3dNeg(r);
  }
  return {n, r.hi, r.lo};
}

constexpr double k256OverPi = 0x1.45f306dc9c883p+6;

// Cody-Waite for |x| < 2^16 (|n| < 2^23): pi/256 in three parts, the first
// two of 30 bits so that n times them is exact; r to about 2^-97.
constexpr double kPi256Part1 = 0x1.921fb54p-7, kPi256Part2 = 0x1.10b46118p-37,
                 kPi256Part3 = 0x1.313198a2e037p-68;

Reduced reduceSmall(double x) {
  const double n = roundToInteger(x * k256OverPi);
  const double t = x - n * kPi256Part1;  // exact
  M3dDD r = m3dTwoSum(t, -(n * kPi256Part2));
  r = m3dFastTwoSum(r.hi, r.lo - n * kPi256Part3);
  return {toIndex(n), r.hi, r.lo};
}

// sinPi and cosPi: sin(180k) is a zero of the angle's sign, cos(90 + 180k)
// is +0 (adding +0 turns -0 into +0 and keeps every other value).
inline void signZeros(uint32_t bits, float* s, float* c) {
  if (*s == 0.0f) *s = (bits >> 31) ? -0.0f : 0.0f;
  *c += 0.0f;
}

// The rounding of the double path's sd and cd for |x| = n * 45/64 + rd
// degrees, the sine's sign then that of x.
void finishDegrees(unsigned n, double rd, uint32_t bits, double sd, double cd, float* s, float* c) {
  const M3dDD r = m3dMulD(kM3dPi180, rd);
  finishSlowly({n, r.hi, r.lo}, sd, cd, s, c);
  if (bits >> 31) *s = -*s;
  signZeros(bits, s, c);
}

// The separate products and sums of the library's arithmetic.
struct Separate {
  static constexpr bool kFused = false;
  static double mulAdd(double a, double b, double c) { return a * b + c; }
#if M3D_PATH_SSE
  static __m128d mulAdd(__m128d a, __m128d b, __m128d c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }
#else
  static sin_cos_path::Pair mulAdd(sin_cos_path::Pair a, sin_cos_path::Pair b,
                                   sin_cos_path::Pair c) {
    return {{a.lane[0] * b.lane[0] + c.lane[0], a.lane[1] * b.lane[1] + c.lane[1]}};
  }
#endif
};

// Degrees, x exact in double with |x| < 2^23 (a remainder modulo 360 with
// the angle's sign, or below 2^-90, where the sine may be denormal: rounded
// slowly).
void sinCosDegrees(double x, uint32_t bits, bool slowly, float* s, float* c) {
  const double a = std::fabs(x);
  if (!slowly) return sin_cos_path::degreesCore<Separate>(x, bits, s, c);
  const double t = a * (64.0 / 45.0) + kRoundingShift;
  const unsigned n = indexOf(t) & 511u;
  const double rd = a - (t - kRoundingShift) * 0.703125;
  double sd, cd;
  fastSinCos(n, rd * kM3dPi180.hi, &sd, &cd);
  finishDegrees(n, rd, bits, sd, cd, s, c);
}

// |x| >= 2^23, an integer: its remainder modulo 360 (or x inf or NaN).
M3D_OUT_OF_LINE void sinCosLargeDegrees(float degrees, float* s, float* c) {
  const uint32_t bits = m3dFloatBits(degrees);
  const unsigned biased = (bits >> 23) & 0xff;
  if (biased == 0xff) {
    *s = *c = m3dNaNFor(degrees);
    return;
  }
  const uint64_t m = (bits & 0x7fffffu) | 0x800000u;
  const double rem = static_cast<double>(m * powerOfTwoMod360(biased - 150) % 360);
  sinCosDegrees((bits >> 31) ? -rem : rem, bits, false, s, c);
}

// |x| >= 2^7 (or inf or NaN).
M3D_OUT_OF_LINE void sinCosLargeRadians(float radians, float* s, float* c) {
  const uint32_t bits = m3dFloatBits(radians);
  const unsigned biased = (bits >> 23) & 0xff;
  if (biased == 0xff) {
    *s = *c = m3dNaNFor(radians);
    return;
  }
  const Reduced a = biased < 127 + 16 ? reduceSmall(radians) : reduceLarge(bits);
  double sd, cd;
  if (!fastRounded(a.n, a.rh + a.rl, &sd, &cd, s, c)) finishSlowly(a, sd, cd, s, c);
}

// The angles outside sin_cos_path's ranges, in rounding to nearest.
void sinCosDegreesOutside(float degrees, float* s, float* c) {
  const uint32_t bits = m3dFloatBits(degrees);
  if (((bits >> 23) & 0xff) >= 150) return sinCosLargeDegrees(degrees, s, c);
  sinCosDegrees(degrees, bits, true, s, c);
}

void sinCosRadiansOutside(float radians, float* s, float* c) {
  const uint32_t bits = m3dFloatBits(radians);
  if (((bits >> 23) & 0xff) >= 127 + 7) return sinCosLargeRadians(radians, s, c);
  // |x| < 2^-12: x - sin x and 1 - cos x are below half an ulp
  *s = radians;
  *c = 1.0f;
}

}  // namespace

// The reductions round to the nearest integer by adding a shift, and the
// double-double arithmetic needs every sum rounded to nearest: under
// another mode the caller set, they run in the default environment.
M3D_OUT_OF_LINE void m3dSinCosDegreesRest(float degrees, float* s, float* c) {
  if (!m3dRoundsToNearest()) {
    const m3dDefaultFpEnv defaultEnvironment;
    return sin_cos_path::degrees<Separate>(degrees, s, c);
  }
  sinCosDegreesOutside(degrees, s, c);
}

M3D_OUT_OF_LINE void m3dSinCosRadiansRest(float radians, float* s, float* c) {
  if (!m3dRoundsToNearest()) {
    const m3dDefaultFpEnv defaultEnvironment;
    return sin_cos_path::radians<Separate>(radians, s, c);
  }
  sinCosRadiansOutside(radians, s, c);
}

// x = n * 45/64 + rd (the double path takes x's sign). The fused path
// comes in any rounding mode. A multiple of 180 first, the common case
// here: a zero sine (only there, within the path's bound) with x's sign,
// and a cosine of exactly +-1.
M3D_OUT_OF_LINE void m3dSinCosDegreesFinish(float* s, float* c, uint32_t bits, unsigned n,
                                            double rd, double sd, double cd) {
  if (sd == 0 && (cd == 1 || cd == -1)) {
    *s = (bits >> 31) ? -0.0f : 0.0f;
    *c = static_cast<float>(cd);
    return;
  }
  if (!m3dRoundsToNearest()) {
    float degrees;
    std::memcpy(&degrees, &bits, sizeof degrees);
    return m3dSinCosDegreesRest(degrees, s, c);
  }
  const M3dDD r = m3dMulD(kM3dPi180, rd);
  finishSlowly({n, r.hi, r.lo}, sd, cd, s, c);
  signZeros(bits, s, c);
}

M3D_OUT_OF_LINE void m3dSinCosRadiansFinish(float* s, float* c, float radians, double sd,
                                            double cd) {
  if (!m3dRoundsToNearest()) return m3dSinCosRadiansRest(radians, s, c);
  finishSlowly(reduceSmall(radians), sd, cd, s, c);
}

#define M3D_TWICE(i) \
  { sin_cos_path::kPairValue[i], sin_cos_path::kPairValue[i] }
alignas(16) const double kM3dSinCosPairs[18][2] = {
    M3D_TWICE(0),  M3D_TWICE(1),  M3D_TWICE(2),  M3D_TWICE(3),  M3D_TWICE(4),  M3D_TWICE(5),
    M3D_TWICE(6),  M3D_TWICE(7),  M3D_TWICE(8),  M3D_TWICE(9),  M3D_TWICE(10), M3D_TWICE(11),
    M3D_TWICE(12), M3D_TWICE(13), M3D_TWICE(14), M3D_TWICE(15), M3D_TWICE(16), M3D_TWICE(17)};
#undef M3D_TWICE
static_assert(sin_cos_path::kPairs == 18, "one row of kM3dSinCosPairs a constant");

#if M3D_PATH_SSE
alignas(16) const int32_t kM3dSinCosBits[4][4] = {{0x10000000 + 256, 0, 0x10000000 + 256, 0},
                                                  {0x1fffffff, 0x7ff00000, 0x1fffffff, -1},
                                                  {512, 0, 512, INT32_MIN},
                                                  {-0x20000000, -1, -0x20000000, -1}};
#endif

namespace {

void sinCosDegreesSeparate(float degrees, float* s, float* c) {
  sin_cos_path::degrees<Separate>(degrees, s, c);
}
void sinCosRadiansSeparate(float radians, float* s, float* c) {
  sin_cos_path::radians<Separate>(radians, s, c);
}

#if defined(MATRIX3D_TRIG_FMA) && !M3D_ISA_FMA
// The path for this processor, through a pointer that the first call sets:
// a call then costs one indirect jump, where asking the processor model on
// every call (as kernels/dispatch.h does) would add a load, a test and a
// jump to a path of some forty instructions. Either path gives the same
// floats, so a thread that still sees the first pointer loses nothing.
using SinCosPath = void (*)(float, float*, float*);
SinCosPath choose(SinCosPath fused, SinCosPath separate) {
  __builtin_cpu_init();  // a call from a constructor may come before libgcc's
  return __builtin_cpu_supports("fma") ? fused : separate;
}
void firstDegrees(float degrees, float* s, float* c);
void firstRadians(float radians, float* s, float* c);
std::atomic<SinCosPath> gDegrees{firstDegrees}, gRadians{firstRadians};
void firstDegrees(float degrees, float* s, float* c) {
  const SinCosPath path = choose(m3dSinCosDegreesFma, sinCosDegreesSeparate);
  gDegrees.store(path, std::memory_order_relaxed);
  path(degrees, s, c);
}
void firstRadians(float radians, float* s, float* c) {
  const SinCosPath path = choose(m3dSinCosRadiansFma, sinCosRadiansSeparate);
  gRadians.store(path, std::memory_order_relaxed);
  path(radians, s, c);
}
#endif

}  // namespace

extern "C" void matrix3DSinCos(float degrees, float* s, float* c) {
#if defined(MATRIX3D_TRIG_FMA) && M3D_ISA_FMA
  m3dSinCosDegreesFma(degrees, s, c);
#elif defined(MATRIX3D_TRIG_FMA)
  gDegrees.load(std::memory_order_relaxed)(degrees, s, c);
#else
  sinCosDegreesSeparate(degrees, s, c);
#endif
}

extern "C" void matrix3DSinCosRadians(float radians, float* s, float* c) {
#if defined(MATRIX3D_TRIG_FMA) && M3D_ISA_FMA
  m3dSinCosRadiansFma(radians, s, c);
#elif defined(MATRIX3D_TRIG_FMA)
  gRadians.load(std::memory_order_relaxed)(radians, s, c);
#else
  sinCosRadiansSeparate(radians, s, c);
#endif
}

void m3dSinCosDD(double theta, M3dDD* s, M3dDD* c) { slowSinCos(reduceSmall(theta), s, c); }

// The double path alone, for the rotations (trig/sin_cos_double.h): the
// angles its inline reductions leave, by the reductions above.
M3dSinCosDouble m3dSinCosDegreesDoubleLarge(float degrees) {
  const uint32_t bits = m3dFloatBits(degrees);
  const unsigned biased = (bits >> 23) & 0xff;
  if (biased == 0xff) return m3dSinCosDoubleNaN();
  const uint64_t m = (bits & 0x7fffffu) | 0x800000u;
  const double rem = static_cast<double>(m * powerOfTwoMod360(biased - 150) % 360);
  return m3dSinCosDegreesReduced((bits >> 31) ? -rem : rem);
}

M3dSinCosDouble m3dSinCosRadiansDoubleLarge(float radians) {
  const uint32_t bits = m3dFloatBits(radians);
  const unsigned biased = (bits >> 23) & 0xff;
  if (biased == 0xff) return m3dSinCosDoubleNaN();
  const Reduced a = biased < 127 + 16 ? reduceSmall(radians) : reduceLarge(bits);
  return m3dSinCosTurn(a.n, a.rh + a.rl);
}
