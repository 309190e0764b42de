// Correctly rounded sine and cosine, in degrees and in radians.
//
// The angle is reduced exactly to q*pi/2 + j*pi/128 + r (|r| <= pi/256 and a
// little): in degrees by exact double arithmetic (and integer arithmetic
// modulo 360 above 2^23), in radians by three-part Cody-Waite below 2^17 and
// by integer multiplication with the bits of 1/pi above. Then
// sin(j*pi/128 + r) = S cos r + C sin r with S and C from a table and short
// polynomials in r, in double. When the double result lies too near a point
// halfway between two floats to know its rounding, the same sum is taken
// again in double-double (relative error below 2^-100) and rounded from there.
#include "Matrix3D.h"
#include "matrix3DTrigCore.h"

namespace {

struct Reduced {
  unsigned q, j;  // quadrant and step of pi/128
  double rh, rl;  // r = rh + rl in radians
};

Reduced fromIndex(unsigned n, double rh, double rl) { return {(n >> 6) & 3u, n & 63u, rh, rl}; }

// Round to the nearest integer, ties to even (|t| < 2^51).
inline double roundToInteger(double t) { return (t + 0x1.8p52) - 0x1.8p52; }

// Bound of the relative error of the double path (a few units of 2^-53,
// taken with a wide margin).
constexpr double kFastError = 0x1p-45;

// Taylor coefficients: beyond them the terms are below 2^-66 relative to
// the result for |r| <= pi/256.
constexpr double kS3 = -0x1.5555555555555p-3, kS5 = 0x1.1111111111111p-7,
                 kS7 = -0x1.a01a01a01a01ap-13;
constexpr double kC2 = -0.5, kC4 = 0x1.5555555555555p-5, kC6 = -0x1.6c16c16c16c17p-10;

void toQuadrant(unsigned q, double sa, double ca, double* s, double* c) {
  switch (q) {
    case 0:
      *s = sa;
      *c = ca;
      break;
    case 1:
      *s = ca;
      *c = -sa;
      break;
    case 2:
      *s = -sa;
      *c = -ca;
      break;
    default:
      *s = -ca;
      *c = sa;
      break;
  }
}

void fastSinCos(const Reduced& a, double* s, double* c) {
  const double r = a.rh, r2 = r * r;
  const double sr = r + (a.rl + r * r2 * (kS3 + r2 * (kS5 + r2 * kS7)));
  const double cm1 = r2 * (kC2 + r2 * (kC4 + r2 * kC6));  // cos r - 1
  const double S = kM3dSinPi128[a.j].hi, C = kM3dSinPi128[64 - a.j].hi;
  toQuadrant(a.q, S + (S * cm1 + C * sr), C + (C * cm1 - S * sr), s, c);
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
  const M3dDD S = kM3dSinPi128[a.j], C = kM3dSinPi128[64 - a.j];
  const M3dDD sa = m3dAdd(S, m3dAdd(m3dMul(S, cm1), m3dMul(C, sr)));
  const M3dDD ca = m3dAdd(C, m3dAdd(m3dMul(C, cm1), m3dNeg(m3dMul(S, sr))));
  switch (a.q) {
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

// The float results of a reduced angle; slowR gives r in double-double when
// the double path cannot decide.
template <class SlowR>
void roundedSinCos(Reduced a, SlowR slowR, float* s, float* c) {
  double sd, cd;
  fastSinCos(a, &sd, &cd);
  const bool sinClear = m3dRoundIfClear(sd, kFastError, s);
  const bool cosClear = m3dRoundIfClear(cd, kFastError, c);
  if (sinClear && cosClear) return;
  const M3dDD r = slowR();
  a.rh = r.hi;
  a.rl = r.lo;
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

// Payne-Hanek: x = m * 2^e (|x| >= 2^17) times 128/pi, as the integer part
// modulo 256 and a 128-bit fraction, from a 160-bit window of 1/pi. Bits of
// 1/pi before the window only add multiples of 256; those after it, less
// than 2^-104.
Reduced reduceLarge(uint32_t bits) {
  const uint64_t m = (bits & 0x7fffffu) | 0x800000u;
  const int e = static_cast<int>((bits >> 23) & 0xff) - 150;
  const int first = e - 24;  // m * W * 2^-128, W the window as an integer
  uint32_t limb[5];
  uint64_t carry = 0;
  for (int u = 4; u >= 0; u--) {
    carry += m * inversePiBitsAt(first + 32 * u);
    limb[4 - u] = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
  unsigned n = limb[4] & 255u;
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
  M3dDD r = m3dMul(f, kM3dPi128);
  if (bits >> 31) {
    n = 0u - n;
    r = m3dNeg(r);
  }
  return fromIndex(n, r.hi, r.lo);
}

// pi/128 in three parts, the first two of 30 bits so that n times them is
// exact for |n| < 2^23.
constexpr double kPi128Part1 = 0x1.921fb54p-6, kPi128Part2 = 0x1.10b46118p-36,
                 kPi128Part3 = 0x1.313198a2e037p-67;
constexpr double k128OverPi = 0x1.45f306dc9c883p+5;

Reduced reduceSmall(double x) {
  const double n = roundToInteger(x * k128OverPi);
  const double t = x - n * kPi128Part1;  // exact
  M3dDD r = m3dTwoSum(t, -(n * kPi128Part2));
  r = m3dFastTwoSum(r.hi, r.lo - n * kPi128Part3);
  return fromIndex(static_cast<unsigned>(static_cast<int>(n)), r.hi, r.lo);
}

}  // namespace

void m3dSinCosDD(double theta, M3dDD* s, M3dDD* c) {
  Reduced a = reduceSmall(theta);
  slowSinCos(a, s, c);
}

extern "C" void matrix3DSinCos(float degrees, float* s, float* c) {
  const uint32_t bits = m3dFloatBits(degrees);
  const unsigned biased = (bits >> 23) & 0xff;
  if (biased == 0xff) {
    *s = *c = degrees - degrees;
    return;
  }
  double x = degrees;
  if (biased >= 150) {  // |x| >= 2^23, an integer: its remainder modulo 360
    const uint64_t m = (bits & 0x7fffffu) | 0x800000u;
    const double rem = static_cast<double>(m * powerOfTwoMod360(biased - 150) % 360);
    x = (bits >> 31) ? -rem : rem;
  }
  // x = n * 90/64 + rd exactly: 90/64 has 6 bits, n fewer than 24, and rd
  // needs at most 42.
  const double n = roundToInteger(x * (64.0 / 90.0));
  const double rd = x - n * 1.40625;
  const Reduced a = fromIndex(static_cast<unsigned>(static_cast<int>(n)), rd * kM3dPi180.hi, 0.0);
  roundedSinCos(
      a, [rd] { return m3dMulD(kM3dPi180, rd); }, s, c);
  // sinPi and cosPi: sin(180k) is a zero of the angle's sign, cos(90 + 180k) is +0.
  if (*s == 0.0f) *s = (bits >> 31) ? -0.0f : 0.0f;
  if (*c == 0.0f) *c = 0.0f;
}

extern "C" void matrix3DSinCosRadians(float radians, float* s, float* c) {
  const uint32_t bits = m3dFloatBits(radians);
  const unsigned biased = (bits >> 23) & 0xff;
  if (biased == 0xff) {
    *s = *c = radians - radians;
    return;
  }
  if (biased < 127 - 12) {  // |x| < 2^-12: x - sin x and 1 - cos x are below half an ulp
    *s = radians;
    *c = 1.0f;
    return;
  }
  const Reduced a = biased < 127 + 17 ? reduceSmall(radians) : reduceLarge(bits);
  roundedSinCos(
      a,
      [&a] {
        return M3dDD{a.rh, a.rl};
      },
      s, c);
}
