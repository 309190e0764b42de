// trig/sin_cos_double.h - the sine and cosine's double path with its error
// bound, for the rotations' fast path (rotation/axis_angle.h), which rounds
// its own formula rather than the sine and cosine: inline for the common
// angles, the reductions of the others in trig/sin_cos.cpp. Library-internal.
#ifndef MATRIX3D_TRIG_SIN_COS_DOUBLE_H
#define MATRIX3D_TRIG_SIN_COS_DOUBLE_H

#include "trig/double_double.h"

// sin, cos and 1 - cos (v) of a float angle in double, in the default
// rounding: |s - sin| <= 2^-45 |s|, |c - cos| <= 2^-45 |c|, and
// |v - (1 - cos)| <= 2^-45 |v| + vSlack, where vSlack is r^6/512 within
// r <= pi/512 of a whole turn (where v is the polynomial alone, short of its
// r^6/6! term) and 2^-51 elsewhere (the table's cosine is a double). Exact
// at multiples of 90 degrees. An inf or NaN angle gives NaNs.
struct M3dSinCosDouble {
  double s, c, v, vSlack;
};

// The same constants as trig/sin_cos.cpp's double path: Taylor
// coefficients (for |r| <= pi/512 the next terms are below 2^-53 of the
// result), the shift that rounds to an integer (|t| < 2^51, the integer
// modulo 2^32 in the low bits), 256/pi and pi/256 in two parts, the first
// of 39 bits.
constexpr double kM3dFastS3 = -0x1.5555555555555p-3, kM3dFastS5 = 0x1.1111111111111p-7;
constexpr double kM3dFastC2 = -0.5, kM3dFastC4 = 0x1.5555555555555p-5;
constexpr double kM3dFastShift = 0x1.8p52;
constexpr double kM3dFast256OverPi = 0x1.45f306dc9c883p+6;
constexpr double kM3dFastPi256Head = 0x1.921fb54444p-7, kM3dFastPi256Tail = -0x1.2e7b9676733afp-47;

// sin(n*pi/256 + r), cos and 1 - cos from the table of the whole turn.
inline M3dSinCosDouble m3dSinCosTurn(unsigned n, double r) {
  const double r2 = r * r;
  const double sr = r + r * r2 * (kM3dFastS3 + r2 * kM3dFastS5);
  const double cm1 = r2 * (kM3dFastC2 + r2 * kM3dFastC4);
  const double S = kM3dSinCosTurn[n & 511u][0], C = kM3dSinCosTurn[(n + 128u) & 511u][0];
  const double cs = C * cm1 - S * sr;
  // 1 - C is exact for C >= 1/2. At n = 0 (mod 512) C = 1, S = 0 and
  // v = -cm1, whose one error beyond the roundings is the missing r^6/6!.
  const double slack = (n & 511u) == 0 ? r2 * r2 * r2 * 0x1p-9 : 0x1p-51;
  return {S + (S * cm1 + C * sr), C + cs, (1.0 - C) - cs, slack};
}

inline M3dSinCosDouble m3dSinCosDoubleNaN() {
  const double nan = m3dDoubleFromBits(0x7ff8000000000000u);
  return {nan, nan, nan, 0.0};
}

// Degrees x, an integer or |x| < 2^23: x = n * 45/64 + rd exactly.
inline M3dSinCosDouble m3dSinCosDegreesReduced(double x) {
  const double t = x * (64.0 / 45.0) + kM3dFastShift;
  const double n = t - kM3dFastShift;
  return m3dSinCosTurn(static_cast<uint32_t>(m3dDoubleBits(t)), (x - n * 0.703125) * kM3dPi180.hi);
}

// |x| >= 2^23 degrees, |x| >= 2^7 radians, inf or NaN: the angles that
// the functions below reduce out of line.
inline bool m3dSinCosDegreesIsLarge(float degrees) {
  return ((m3dFloatBits(degrees) >> 23) & 0xff) >= 150;
}
inline bool m3dSinCosRadiansIsLarge(float radians) {
  return ((m3dFloatBits(radians) >> 23) & 0xff) >= 127 + 7;
}
M3dSinCosDouble m3dSinCosDegreesDoubleLarge(float degrees);
M3dSinCosDouble m3dSinCosRadiansDoubleLarge(float radians);

inline M3dSinCosDouble m3dSinCosDegreesDouble(float degrees) {
  if (m3dSinCosDegreesIsLarge(degrees)) return m3dSinCosDegreesDoubleLarge(degrees);
  return m3dSinCosDegreesReduced(degrees);
}

// |x| < 2^7: r to about 2^-85, within 2^-53 of it where sin or cos is near
// 0, since such a float is more than 2^-27 from every multiple of pi/2 but 0.
inline M3dSinCosDouble m3dSinCosRadiansDouble(float radians) {
  if (m3dSinCosRadiansIsLarge(radians)) return m3dSinCosRadiansDoubleLarge(radians);
  const double x = radians;
  const double t = x * kM3dFast256OverPi + kM3dFastShift;
  const double n = t - kM3dFastShift;
  return m3dSinCosTurn(static_cast<uint32_t>(m3dDoubleBits(t)),
                       (x - n * kM3dFastPi256Head) - n * kM3dFastPi256Tail);
}

#endif  // MATRIX3D_TRIG_SIN_COS_DOUBLE_H
