/*
 * rotation/axis_angle.h - the block of a rotation about an axis, each entry
 * the float nearest R = c I + s [u]x + (1 - c) u u^T for the exact unit axis
 * u = a/|a| and the exact sine and cosine. A fast path in double with an
 * error bound for each entry decides nearly all; the wide fixed-point path
 * (trig/wide.h) the rest.
 */
#ifndef MATRIX3D_ROTATION_AXIS_ANGLE_H
#define MATRIX3D_ROTATION_AXIS_ANGLE_H

#include <cmath>
#include <cstdint>

#include "fp/exact.h"
#include "trig/double_double.h"
#include "trig/sin_cos_double.h"

/*
 * For a finite, non-zero axis a = (x, y, z) in double: u = a/|a| and
 * uu[3i + j] = u_i u_j = a_i a_j / |a|^2; then the block from them and t
 * (trig/sin_cos_double.h), in storage order (R(i, j) at 3j + i), with an
 * error bound for each entry. Round to nearest.
 *
 * The error bound: |a|^2 in double is within 2^-52 (the products of floats
 * are exact), 1/|a|^2 within 2^-50.4, 1/|a| = sqrt(|a|^2) / |a|^2 within
 * 2^-50.4 (sqrt and the division run side by side), u_i within 2^-50 and
 * u_i u_j within 2^-51. A product with t's values is then within 2^-44.9 of
 * itself, with v's slack besides, and the sum within 2^-53 more. Taking
 * 2^-43 of the magnitudes of the terms, and twice the slack, covers that
 * with room for the roundings of the bound and of value +- bound (below
 * 2^-10 of the bound, which is at least 2^-43 of the value). If
 * value - bound and value + bound round to one float, so does the exact
 * entry.
 */
static inline void m3dUnitAxisDouble(float x, float y, float z, double u[3], double uu[9]) {
  const double a[3] = {x, y, z};
  const double squared = (a[0] * a[0] + a[1] * a[1]) + a[2] * a[2];
  const double inverseSquared = 1.0 / squared;
  const double inverse = std::sqrt(squared) * inverseSquared;
  for (int i = 0; i < 3; i++) u[i] = a[i] * inverse;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) uu[3 * i + j] = (a[i] * a[j]) * inverseSquared;
}

static inline void m3dAxisAngleDouble(const double u[3], const double uu[9],
                                      const M3dSinCosDouble& t, double value[9], double bound[9]) {
  // 2^-43 (|v u_i u_j| + |c| or |s u_k|) + 2 vSlack |u_i u_j|.
  constexpr double kRelative = 0x1p-43;
  const double w = kRelative * std::fabs(t.v) + 2 * t.vSlack;
  const double cBound = kRelative * std::fabs(t.c), sBound = kRelative * std::fabs(t.s);
  for (int i = 0; i < 3; i++) {
    value[4 * i] = t.c + t.v * uu[4 * i];
    bound[4 * i] = cBound + w * uu[4 * i];
  }
  // (i, j, k) cyclic: R(i, j) = v u_i u_j - s u_k, R(j, i) = v u_i u_j + s u_k.
  for (int i = 0; i < 3; i++) {
    const int j = i == 2 ? 0 : i + 1, k = i == 0 ? 2 : i - 1;
    const double p = t.v * uu[3 * i + j], q = t.s * u[k];
    value[3 * j + i] = p - q;
    value[3 * i + j] = p + q;
    bound[3 * j + i] = bound[3 * i + j] = w * std::fabs(uu[3 * i + j]) + sBound * std::fabs(u[k]);
  }
}

// The block into Matrix (R(i, j) at Matrix[j][i]) as the floats of
// value - bound (-0 made +0, as a result should be); whether every one is
// the float of value + bound too, to the bit (false may mean only that an
// entry straddles 0, which the slow path tells apart).
static inline bool m3dAxisAngleStore(const double value[9], const double bound[9],
                                     Matrix3D Matrix) {
  uint32_t differ = 0;
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++) {
      const int n = 3 * j + i;
      const float lo = static_cast<float>(value[n] - bound[n]);
      const float hi = static_cast<float>(value[n] + bound[n]);
      differ |= m3dFloatBits(lo) ^ m3dFloatBits(hi);
      Matrix[j][i] = lo + 0.0f;
    }
  return differ == 0;
}

static inline bool m3dAxisAngleFast(const double u[3], const double uu[9], const M3dSinCosDouble& t,
                                    Matrix3D Matrix) {
  double value[9], bound[9];
  m3dAxisAngleDouble(u, uu, t, value, bound);
  return m3dAxisAngleStore(value, bound, Matrix);
}

/*
 * The entries of Matrix (as above) that the bound leaves in doubt, again
 * from the wide path: angle in degrees or radians, finite, and the axis
 * finite and non-zero.
 */
void m3dAxisAngleSlow(float x, float y, float z, float angle, bool degrees, Matrix3D Matrix);

#endif /* MATRIX3D_ROTATION_AXIS_ANGLE_H */
