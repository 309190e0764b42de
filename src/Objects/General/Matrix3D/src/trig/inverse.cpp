// Correctly rounded atan2, asin and acos, in degrees and in radians.
//
// All three are atan2 of two exact (or double-double) values: asin x is
// atan2(x, sqrt(1 - x^2)) and acos x is atan2(sqrt(1 - x^2), x). The double
// path takes z = min/max of |y| and |x|, atan z = atan(k/64) + atan u with
// u = (z - k/64) / (1 + z k/64) and a short series in u, then the quadrant.
// When that result lies too near a point halfway between two floats, one
// Newton step in double-double, with the library's own sine and cosine,
// gives the angle to about 2^-100 and the rounding from there.
#include "trig/inverse.h"
#include "trig/double_double.h"

#include <cmath>

namespace {

constexpr double kFastError = 0x1p-45;  // a few units of 2^-53, with a wide margin

// atan u = u - u^3/3 + u^5/5 - u^7/7: the next term is below 2^-59 of u
// for |u| <= 2^-7.
constexpr double kA3 = -0x1.5555555555555p-2, kA5 = 0x1.999999999999ap-3,
                 kA7 = -0x1.2492492492492p-3;

// atan2(y, x) in radians for finite y and x, not both zero.
double fastAtan2(double y, double x) {
  const double ay = y < 0 ? -y : y, ax = x < 0 ? -x : x;
  const bool steep = ay > ax;
  const double z = steep ? ax / ay : ay / ax;  // in [0, 1]
  const int k = static_cast<int>(z * 64.0 + 0.5);
  const double ck = k * (1.0 / 64.0);
  const double u = (z - ck) / (1.0 + z * ck);  // z - ck exact
  const double u2 = u * u;
  const double atanU = u + u * u2 * (kA3 + u2 * (kA5 + u2 * kA7));
  double t = kM3dAtan64[k].hi + (kM3dAtan64[k].lo + atanU);
  if (steep) t = kM3dPiHalf.hi - t;
  if (m3dDoubleBits(x) >> 63) t = kM3dPi.hi - t;
  return (m3dDoubleBits(y) >> 63) ? -t : t;
}

// The angle of (X, Y) to about 2^-100, from theta0 within 2^-40 of it:
// theta0 + atan((Y cos theta0 - X sin theta0) / (X cos theta0 + Y sin theta0)),
// the arctangent of a number below 2^-40 being that number to 2^-80 of it.
M3dDD slowAtan2(M3dDD Y, M3dDD X, double theta0) {
  M3dDD s0, c0;
  m3dSinCosDD(theta0, &s0, &c0);
  const M3dDD num = m3dAdd(m3dMul(Y, c0), m3dNeg(m3dMul(X, s0)));
  const double den = X.hi * c0.hi + Y.hi * s0.hi;
  const M3dDD t = m3dTwoSum(theta0, num.hi / den);
  return m3dFastTwoSum(t.hi, t.lo);
}

// The float nearest atan2(Y, X), in degrees or radians.
float roundedAtan2(M3dDD Y, M3dDD X, bool degrees) {
  const double theta0 = fastAtan2(Y.hi, X.hi);
  float result;
  if (degrees) {
    if (m3dRoundIfClear(theta0 * kM3d180Pi.hi, kFastError, &result)) return result;
    return m3dRoundToFloat(m3dMul(slowAtan2(Y, X, theta0), kM3d180Pi));
  }
  if (m3dRoundIfClear(theta0, kFastError, &result)) return result;
  return m3dRoundToFloat(slowAtan2(Y, X, theta0));
}

float atan2Float(float y, float x, bool degrees) {
  if (y != y) return m3dNaNFor(y);  // the first NaN argument, quieted
  if (x != x) return m3dNaNFor(x);
  const bool yInf = y - y != 0.0f, xInf = x - x != 0.0f;
  const double one = 1.0;
  // Infinities and zeros as C's atan2 gives them: each infinite argument as
  // +-1 and the other, if finite, as a zero (y) or +-1 (x) of its sign.
  double yd = y, xd = x;
  if (yInf) {
    yd = y > 0 ? one : -one;
    if (!xInf) xd = (m3dFloatBits(x) >> 31) ? -0.0 : 0.0;
  }
  if (xInf || (y == 0.0f && x == 0.0f)) {
    xd = (m3dFloatBits(x) >> 31) ? -one : one;
    if (!yInf) yd = (m3dFloatBits(y) >> 31) ? -0.0 : 0.0;
  }
  return roundedAtan2({yd, 0.0}, {xd, 0.0}, degrees);
}

// sqrt(1 - x^2) to about 2^-104: x^2 is exact for a float, 1 - x^2 exact
// as a double-double, and one Newton step corrects the double root.
M3dDD cosineOfArcsine(float x) {
  const double xd = x;
  const M3dDD p = m3dTwoSum(1.0, -(xd * xd));
  if (p.hi == 0.0) return {0.0, 0.0};
  const double root = std::sqrt(p.hi);
  const M3dDD square = m3dTwoProd(root, root);
  const double rest = ((p.hi - square.hi) - square.lo) + p.lo;
  return m3dFastTwoSum(root, rest / (2.0 * root));
}

float asinFloat(float x, bool degrees) {
  if (!(x >= -1.0f && x <= 1.0f)) return m3dNaNFor(x);  // |x| > 1 or NaN
  return roundedAtan2({x, 0.0}, cosineOfArcsine(x), degrees);
}

float acosFloat(float x, bool degrees) {
  if (!(x >= -1.0f && x <= 1.0f)) return m3dNaNFor(x);
  return roundedAtan2(cosineOfArcsine(x), {x, 0.0}, degrees);
}

}  // namespace

float m3dAtan2Degrees(float y, float x) { return atan2Float(y, x, true); }
float m3dAsinDegrees(float x) { return asinFloat(x, true); }
float m3dAcosDegrees(float x) { return acosFloat(x, true); }
float m3dAtan2Radians(float y, float x) { return atan2Float(y, x, false); }
float m3dAsinRadians(float x) { return asinFloat(x, false); }
float m3dAcosRadians(float x) { return acosFloat(x, false); }
