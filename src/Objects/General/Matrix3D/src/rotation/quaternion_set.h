// rotation/quaternion_set.h - the fast path of matrix3DQuaternionSet, also
// run by the checker against MPFR to count the entries it leaves open.
// Library-internal.
#ifndef MATRIX3D_ROTATION_QUATERNION_SET_H
#define MATRIX3D_ROTATION_QUATERNION_SET_H

#include <cmath>

#include "fp/exact.h"

// The block of the quaternion (w, x, y, z) in storage order (column j, row
// i at 3j + i), each entry rounded from double, and n = ww + xx + yy + zz
// rounded. Returns the entries whose rounding the error bound leaves open
// (bit k for entry k), all of them when n is zero or not finite.
//
// The products of two floats are exact in double. Off the diagonal, one
// rounded difference, the product with 2 / n and n's two sums: 5.01 ulps
// of double relative to the entry. On it, two sums and their difference
// can cancel: 6.1 ulps of 1 at most. The bounds below are 2^-49, above both.
inline unsigned m3dQuaternionFast(float w, float x, float y, float z, double* norm, float out[9]) {
  const double W = w, X = x, Y = y, Z = z;
  const double ww = W * W, xx = X * X, yy = Y * Y, zz = Z * Z;
  const double wxSum = ww + xx, yzSum = yy + zz, wySum = ww + yy, xzSum = xx + zz, wzSum = ww + zz,
               xySum = xx + yy;
  const double n = wxSum + yzSum;
  *norm = n;
  const double inverse = 1.0 / n, twice = 2.0 * inverse;
  const double xy = X * Y, xz = X * Z, yz = Y * Z, wx = W * X, wy = W * Y, wz = W * Z;
  const double v[9] = {
      (wxSum - yzSum) * inverse, (xy + wz) * twice,         (xz - wy) * twice,
      (xy - wz) * twice,         (wySum - xzSum) * inverse, (yz + wx) * twice,
      (xz + wy) * twice,         (yz - wx) * twice,         (wzSum - xySum) * inverse};
  unsigned open = 0;
  for (int k = 0; k < 9; k++) {
    const double bound = k % 4 == 0 ? 0x1p-49 : std::fabs(v[k]) * 0x1p-49;
    const float lo = static_cast<float>(v[k] - bound), hi = static_cast<float>(v[k] + bound);
    out[k] = static_cast<float>(v[k]);
    open |= static_cast<unsigned>(lo != hi) << k;
  }
  return open;
}

#endif  // MATRIX3D_ROTATION_QUATERNION_SET_H
