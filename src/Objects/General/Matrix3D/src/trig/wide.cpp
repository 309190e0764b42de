// Wide fixed-point arithmetic (trig/wide.h): magnitudes as little-endian
// 32-bit limbs, products and quotients in uint64.
#include "trig/wide.h"

#include <cmath>
#include <cstring>

#include "trig/double_double.h"

namespace {

constexpr int kLimbs = kM3dWideLimbs;
constexpr int kFractionBits = 32 * (kLimbs - 1);  // 768

using Limbs = uint32_t[kLimbs];

// Constants truncated at 2^-768, the most significant limb first as MPFR
// printed them (mpfr_const_pi at 2000 bits, scaled by 2^768 and truncated).
constexpr uint32_t kPi180Digits[kLimbs] = {
    0x00000000u, 0x0477d1a8u, 0x94a74e45u, 0x70762fb3u, 0x74a42e26u, 0xc805bd77u, 0xa80daf35u,
    0xc728154du, 0xa64a6428u, 0x95b7b08bu, 0x3c0c88a4u, 0x38862864u, 0xb4ea8a06u, 0x4b06a535u,
    0xa4acc78fu, 0x738d89b8u, 0x79e55f56u, 0xe2f1e796u, 0x8ab824f3u, 0x5ac31deeu, 0x6fc85a9bu,
    0xfa93e59du, 0xaa668c9eu, 0xe3291377u, 0x5d08bf47u,
};
constexpr uint32_t kPiHalfDigits[kLimbs] = {
    0x00000001u, 0x921fb544u, 0x42d18469u, 0x898cc517u, 0x01b839a2u, 0x52049c11u, 0x14cf98e8u,
    0x04177d4cu, 0x76273644u, 0xa29410f3u, 0x1c6809bbu, 0xdf2a3367u, 0x9a748636u, 0x605614dbu,
    0xe4be286eu, 0x9fc26adau, 0xdaa3848bu, 0xc90b6aecu, 0xc4bcfd8du, 0xe89885d3u, 0x4c6fdad6u,
    0x17feb96du, 0xe80d6fdbu, 0xdc70d7f6u, 0xb5133f4bu,
};
constexpr uint32_t kTwoOverPiDigits[kLimbs] = {
    0x00000000u, 0xa2f9836eu, 0x4e441529u, 0xfc2757d1u, 0xf534ddc0u, 0xdb629599u, 0x3c439041u,
    0xfe5163abu, 0xdebbc561u, 0xb7246e3au, 0x424dd2e0u, 0x06492eeau, 0x09d1921cu, 0xfe1deb1cu,
    0xb129a73eu, 0xe88235f5u, 0x2ebb4484u, 0xe99c7026u, 0xb45f7e41u, 0x3991d639u, 0x835339f4u,
    0x9c845f8bu, 0xbdf9283bu, 0x1ff897ffu, 0xde05980fu,
};

M3dWide fromDigits(const uint32_t (&digits)[kLimbs]) {
  M3dWide w{};
  for (int k = 0; k < kLimbs; k++) w.limb[k] = digits[kLimbs - 1 - k];
  return w;
}

M3dWide fromInteger(uint32_t n) {
  M3dWide w{};
  w.limb[kLimbs - 1] = n;
  return w;
}

bool isZero(const M3dWide& a) {
  for (int k = 0; k < kLimbs; k++)
    if (a.limb[k] != 0) return false;
  return true;
}

M3dWide normalised(M3dWide a) {
  if (isZero(a)) a.negative = false;
  return a;
}

int compareMagnitudes(const M3dWide& a, const M3dWide& b) {
  for (int k = kLimbs - 1; k >= 0; k--) {
    if (a.limb[k] != b.limb[k]) return a.limb[k] < b.limb[k] ? -1 : 1;
  }
  return 0;
}

// |a| + |b| and |a| - |b| (|a| >= |b|), with a's sign.
M3dWide addMagnitudes(const M3dWide& a, const M3dWide& b) {
  M3dWide r{};
  uint64_t carry = 0;
  for (int k = 0; k < kLimbs; k++) {
    carry += uint64_t{a.limb[k]} + b.limb[k];
    r.limb[k] = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
  r.negative = a.negative;
  return r;
}

M3dWide subtractMagnitudes(const M3dWide& a, const M3dWide& b) {
  M3dWide r{};
  uint64_t borrow = 0;
  for (int k = 0; k < kLimbs; k++) {
    const uint64_t d = uint64_t{a.limb[k]} - b.limb[k] - borrow;
    r.limb[k] = static_cast<uint32_t>(d);
    borrow = (d >> 32) & 1u;
  }
  r.negative = a.negative;
  return normalised(r);
}

bool bitAt(const M3dWide& a, int i) { return ((a.limb[i >> 5] >> (i & 31)) & 1u) != 0; }

// sin and cos of theta (|theta| <= 0.8) by their Taylor series, summed
// until the terms vanish at 2^-768: about 70 terms each, every one adding an
// error below 2^-761.
void taylorSinCos(const M3dWide& theta, M3dWide* s, M3dWide* c) {
  const M3dWide square = m3dWideMul(theta, theta);
  M3dWide term = theta, sum = theta;
  for (uint32_t n = 2; !isZero(term); n += 2) {
    term = m3dWideNeg(m3dWideDivSmall(m3dWideMul(term, square), n * (n + 1)));
    sum = m3dWideAdd(sum, term);
  }
  *s = sum;
  term = sum = fromInteger(1);
  for (uint32_t n = 1; !isZero(term); n += 2) {
    term = m3dWideNeg(m3dWideDivSmall(m3dWideMul(term, square), n * (n + 1)));
    sum = m3dWideAdd(sum, term);
  }
  *c = sum;
}

// sin and cos of q quarter turns plus (sr, cr)'s angle.
void quadrant(uint32_t q, const M3dWide& sr, const M3dWide& cr, M3dWide* s, M3dWide* c) {
  switch (q & 3u) {
    case 0:
      *s = sr;
      *c = cr;
      break;
    case 1:
      *s = cr;
      *c = m3dWideNeg(sr);
      break;
    case 2:
      *s = m3dWideNeg(sr);
      *c = m3dWideNeg(cr);
      break;
    default:
      *s = m3dWideNeg(cr);
      *c = sr;
      break;
  }
}

// 2^e mod 360 for e >= 0: 360 = 8 * 45, and 2 has order 12 modulo 45.
unsigned powerOfTwoMod360(unsigned e) {
  static const unsigned char kMod45[12] = {1, 2, 4, 8, 16, 32, 19, 38, 31, 17, 34, 23};
  return e < 3 ? 1u << e : 8u * kMod45[(e - 3) % 12];
}

constexpr int kInvPiWords = sizeof kM3dInvPiBits / sizeof kM3dInvPiBits[0];

// Bits i to i + 31 of 1/pi (bit i has the weight 2^-i, 1 <= i <= 993).
uint32_t inversePiBitsAt(int i) {
  const int p = i - 1, w = p >> 5, shift = p & 31;
  const uint64_t hi = kM3dInvPiBits[w];
  const uint64_t lo = w + 1 < kInvPiWords ? kM3dInvPiBits[w + 1] : 0;
  return static_cast<uint32_t>(((hi << 32) | lo) >> (32 - shift));
}

}  // namespace

M3dWide m3dWideFromDouble(double x) {
  M3dWide w{};
  const uint64_t bits = m3dDoubleBits(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased == 0) return w;  // 0, or a denormal double below 2^-1022
  const uint64_t m = (bits & 0xfffffffffffffull) | (uint64_t{1} << 52);
  // x = m * 2^(biased - 1075) = m * 2^shift units of 2^-768.
  const int shift = biased - 1075 + kFractionBits;
  if (shift <= -64) return w;
  for (int k = 0; k < kLimbs; k++) {
    // Bits 32k to 32k + 31 of m * 2^shift.
    const int low = 32 * k - shift;  // the bit of m that lands on bit 32k
    uint64_t part;
    if (low >= 64 || low <= -32) {
      part = 0;
    } else if (low >= 0) {
      part = m >> low;
    } else {
      part = m << -low;
    }
    w.limb[k] = static_cast<uint32_t>(part);
  }
  w.negative = x < 0;
  return w;
}

M3dWide m3dWideNeg(const M3dWide& a) {
  M3dWide r = a;
  r.negative = !a.negative;
  return normalised(r);
}

M3dWide m3dWideAdd(const M3dWide& a, const M3dWide& b) {
  if (a.negative == b.negative) return addMagnitudes(a, b);
  return compareMagnitudes(a, b) >= 0 ? subtractMagnitudes(a, b) : subtractMagnitudes(b, a);
}

M3dWide m3dWideSub(const M3dWide& a, const M3dWide& b) { return m3dWideAdd(a, m3dWideNeg(b)); }

// The columns of products below limb kLimbs - 2 are left out (their sum is
// below 2^-763), and so are the zero limbs above each operand's top: the
// slow paths' series multiply ever smaller terms.
M3dWide m3dWideMul(const M3dWide& a, const M3dWide& b) {
  int topA = kLimbs - 1, topB = kLimbs - 1;
  while (topA > 0 && a.limb[topA] == 0) topA--;
  while (topB > 0 && b.limb[topB] == 0) topB--;
  uint32_t product[2 * kLimbs] = {};
  for (int i = 0; i <= topA; i++) {
    const int first = kLimbs - 2 - i > 0 ? kLimbs - 2 - i : 0;
    if (first > topB) continue;
    uint64_t carry = 0;
    for (int j = first; j <= topB; j++) {
      carry += uint64_t{product[i + j]} + uint64_t{a.limb[i]} * b.limb[j];
      product[i + j] = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
    for (int k = i + topB + 1; carry != 0 && k < 2 * kLimbs; k++) {
      carry += product[k];
      product[k] = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
  }
  M3dWide r{};
  for (int k = 0; k < kLimbs; k++) r.limb[k] = product[k + kLimbs - 1];
  r.negative = a.negative != b.negative;
  return normalised(r);
}

M3dWide m3dWideMulSmall(const M3dWide& a, uint32_t k) {
  M3dWide r{};
  uint64_t carry = 0;
  for (int i = 0; i < kLimbs; i++) {
    carry += uint64_t{a.limb[i]} * k;
    r.limb[i] = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
  r.negative = a.negative;
  return normalised(r);
}

M3dWide m3dWideDivSmall(const M3dWide& a, uint32_t k) {
  M3dWide r{};
  uint64_t remainder = 0;
  for (int i = kLimbs - 1; i >= 0; i--) {
    const uint64_t current = (remainder << 32) | a.limb[i];
    if (current == 0) continue;  // (the leading zeros of small terms)
    r.limb[i] = static_cast<uint32_t>(current / k);
    remainder = current % k;
  }
  r.negative = a.negative;
  return normalised(r);
}

void m3dWideSinCosDegrees(float degrees, M3dWide* s, M3dWide* c) {
  const uint32_t bits = m3dFloatBits(degrees);
  const unsigned biased = (bits >> 23) & 0xff;
  M3dWide a;  // |degrees| modulo 360 (exactly: a float below 2^23 needs 149 fraction bits)
  if (biased >= 150) {
    const uint64_t m = (bits & 0x7fffffu) | 0x800000u;
    a = fromInteger(static_cast<uint32_t>(m * powerOfTwoMod360(biased - 150) % 360));
  } else {
    a = m3dWideFromDouble(static_cast<double>(degrees));
    a.negative = false;
  }
  // a = 90 q + r exactly, |r| <= 45.
  uint32_t q = a.limb[kLimbs - 1] / 90;
  M3dWide r = m3dWideSub(a, fromInteger(90 * q));
  if (compareMagnitudes(r, fromInteger(45)) > 0) {
    q += 1;
    r = m3dWideSub(r, fromInteger(90));
  }
  M3dWide sr, cr;
  taylorSinCos(m3dWideMul(r, fromDigits(kPi180Digits)), &sr, &cr);
  quadrant(q, sr, cr, s, c);
  if (bits >> 31) *s = m3dWideNeg(*s);
}

void m3dWideSinCosRadians(float radians, M3dWide* s, M3dWide* c) {
  const uint32_t bits = m3dFloatBits(radians);
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  const uint32_t m = (bits & 0x7fffffu) | (biased != 0 ? 0x800000u : 0u);
  const int e = (biased != 0 ? biased : 1) - 150;  // |x| = m * 2^e
  M3dWide y;                                       // |x| * 2/pi modulo 4
  if (e <= 0) {
    M3dWide x = m3dWideFromDouble(static_cast<double>(radians));
    x.negative = false;
    y = m3dWideMul(x, fromDigits(kTwoOverPiDigits));  // error below 2^-743
  } else {
    // m * 2^(e + 1) / pi: the bits of 1/pi before bit e give multiples of
    // 4; G = sum over i >= e of bit i * 2^(e + 1 - i) keeps the rest.
    M3dWide g{};
    g.limb[kLimbs - 1] = (inversePiBitsAt(e) >> 30) & 3u;
    for (int k = 1; k < kLimbs; k++) g.limb[kLimbs - 1 - k] = inversePiBitsAt(e + 2 + 32 * (k - 1));
    y = m3dWideMulSmall(g, m);  // error below 2^24 * 2^-768
    y.limb[kLimbs - 1] &= 3u;
  }
  // y = q + f, |f| <= 1/2, the angle f * pi/2.
  uint32_t q = y.limb[kLimbs - 1];
  M3dWide f = y;
  f.limb[kLimbs - 1] = 0;
  f = normalised(f);
  if (f.limb[kLimbs - 2] >> 31) {
    q += 1;
    f = m3dWideSub(f, fromInteger(1));
  }
  M3dWide sr, cr;
  taylorSinCos(m3dWideMul(f, fromDigits(kPiHalfDigits)), &sr, &cr);
  quadrant(q, sr, cr, s, c);
  if (bits >> 31) *s = m3dWideNeg(*s);
}

void m3dWideUnitAxis(float x, float y, float z, M3dWide u[3]) {
  const double a[3] = {x, y, z};
  double largest = 0;
  for (double v : a) largest = std::fabs(v) > largest ? std::fabs(v) : largest;
  // Scale by a power of two to largest in [1/2, 1): exact, and the
  // smallest non-zero component stays above 2^-277, which 768 bits hold.
  const int e = static_cast<int>((m3dDoubleBits(largest) >> 52) & 0x7ff) - 1023;
  const double scale = m3dDoubleFromBits(static_cast<uint64_t>(1023 - e - 1) << 52);
  M3dWide d[3];
  double squared = 0;
  for (int i = 0; i < 3; i++) {
    const double scaled = a[i] * scale;
    d[i] = m3dWideFromDouble(scaled);
    squared = squared + scaled * scaled;
  }
  // n = |d|^2 in [1/4, 3); 1/sqrt(n) by Newton's y' = y (3 - n y^2) / 2 from
  // the double's 2^-50: four steps square the error to below 2^-790, the
  // truncations leave it below 2^-755.
  const M3dWide n = m3dWideAdd(m3dWideAdd(m3dWideMul(d[0], d[0]), m3dWideMul(d[1], d[1])),
                               m3dWideMul(d[2], d[2]));
  M3dWide r = m3dWideFromDouble(1.0 / std::sqrt(squared));
  for (int step = 0; step < 4; step++) {
    const M3dWide t = m3dWideSub(fromInteger(3), m3dWideMul(n, m3dWideMul(r, r)));
    r = m3dWideDivSmall(m3dWideMul(r, t), 2);
  }
  for (int i = 0; i < 3; i++) u[i] = m3dWideMul(d[i], r);
}

float m3dWideToFloat(const M3dWide& v, int errorExponent, bool* nearMidpoint) {
  *nearMidpoint = false;
  int topLimb = kLimbs - 1;
  while (topLimb >= 0 && v.limb[topLimb] == 0) topLimb--;
  if (topLimb < 0) return 0.0f;
  int top = 32 * topLimb + 31;
  while (!bitAt(v, top)) top--;
  // Bit i has the weight 2^(i - 768); the float's ulp is bit ulp.
  const int lead = top - kFractionBits;
  const int ulpExponent = lead - 23 > -149 ? lead - 23 : -149;
  const int ulp = ulpExponent + kFractionBits;
  uint32_t mantissa = 0;
  for (int i = top; i >= ulp; i--) mantissa = (mantissa << 1) | (bitAt(v, i) ? 1u : 0u);
  const bool roundBit = bitAt(v, ulp - 1);
  // The distance from v to the midpoint ulp/2 (bits below the round bit).
  M3dWide below = v, threshold{};
  below.negative = false;
  for (int k = (ulp - 1) >> 5; k < kLimbs; k++) below.limb[k] = 0;
  below.limb[(ulp - 1) >> 5] = v.limb[(ulp - 1) >> 5] & ((1u << ((ulp - 1) & 31)) - 1u);
  if (!roundBit) {
    M3dWide half{};
    half.limb[(ulp - 1) >> 5] = 1u << ((ulp - 1) & 31);
    below = subtractMagnitudes(half, below);
  }
  const int errorBit = errorExponent + kFractionBits;
  threshold.limb[errorBit >> 5] = 1u << (errorBit & 31);
  bool up = roundBit;
  if (compareMagnitudes(below, threshold) <= 0) {
    *nearMidpoint = true;
    up = (mantissa & 1u) != 0;  // a tie, to even
  }
  mantissa += up ? 1u : 0u;
  const double magnitude = static_cast<double>(mantissa) *
                           m3dDoubleFromBits(static_cast<uint64_t>(1023 + ulpExponent) << 52);
  const float f = static_cast<float>(magnitude);
  return v.negative ? -f : f;
}
