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

#include "fp/exact.h"
#include "trig/sin_cos_double.h"

/*
 * The block in double from t (trig/sin_cos_double.h) and the finite,
 * non-zero axis (x, y, z); returns the entries whose float the double
 * leaves in doubt, bit 3i + j for r[i][j], and gives the others' floats
 * (as doubles). Round to nearest.
 *
 * The error bound: |a|^2 in double is within 2^-52 (the products are
 * exact), 1/|a| within 2^-50 and each u_i within 2^-49 of their values. A
 * product of t's values and u's is then within 2^-44.8 of itself, with v's
 * slack besides, and the sum within 2^-53 more. Taking 2^-43 of the
 * magnitudes of the terms, and twice the slack, covers that with room for
 * the roundings of the bound and of value +- bound (below 2^-10 of the bound,
 * which is at least 2^-43 of the value). If value - bound and value + bound
 * round to one float, so does the exact entry.
 */
static inline unsigned m3dAxisAngleFast(float x, float y, float z, const M3dSinCosDouble& t,
                                        double r[3][3]) {
  const double a[3] = {x, y, z};
  const double squared = (a[0] * a[0] + a[1] * a[1]) + a[2] * a[2];
  const double inverse = 1.0 / std::sqrt(squared);
  const double u[3] = {a[0] * inverse, a[1] * inverse, a[2] * inverse};
  const double slack = 2 * t.vSlack;
  constexpr double kRelative = 0x1p-43;
  double bound[3][3];
  for (int i = 0; i < 3; i++) {
    const double p = (t.v * u[i]) * u[i];
    r[i][i] = t.c + p;
    bound[i][i] = kRelative * (std::fabs(t.c) + std::fabs(p)) + slack * (u[i] * u[i]);
  }
  // (i, j, k) cyclic: R(i, j) = v u_i u_j - s u_k, R(j, i) = v u_i u_j + s u_k.
  for (int i = 0; i < 3; i++) {
    const int j = i == 2 ? 0 : i + 1, k = i == 0 ? 2 : i - 1;
    const double p = (t.v * u[i]) * u[j];
    const double q = t.s * u[k];
    r[i][j] = p - q;
    r[j][i] = p + q;
    bound[i][j] = bound[j][i] =
        kRelative * (std::fabs(p) + std::fabs(q)) + slack * std::fabs(u[i] * u[j]);
  }
  unsigned open = 0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      const bool same =
          static_cast<float>(r[i][j] - bound[i][j]) == static_cast<float>(r[i][j] + bound[i][j]);
      open |= (same ? 0u : 1u) << (3 * i + j);
    }
  return open;
}

/*
 * The entries of open (as above) decided from the wide path: angle in
 * degrees or radians, finite, and the axis finite and non-zero.
 */
void m3dAxisAngleSlow(float x, float y, float z, float angle, bool degrees, unsigned open,
                      double r[3][3]);

#endif /* MATRIX3D_ROTATION_AXIS_ANGLE_H */
