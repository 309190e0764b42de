/*
 * rotation/block.h - what the rotation functions share: storing a
 * 3x3 block computed in double, and the block <-> quaternion formulas.
 * Double holds every product of two floats exactly, so the formulas below
 * round only their sums and quotients, once each, in the order written.
 */
#ifndef MATRIX3D_ROTATION_BLOCK_H
#define MATRIX3D_ROTATION_BLOCK_H

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Matrix3D.h"
#include "fp/exact.h"

// A result rounded to float: -0 (or a negative number too small for a
// float) becomes +0, and every NaN the quiet NaN 0x7fc00000, so that the
// bits do not depend on which NaN operand a compiler or processor keeps.
static inline float m3dResult(double value) {
  float f = static_cast<float>(value);
  f = f + 0.0f;  // -0 + +0 is +0
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  bits = f != f ? 0x7fc00000u : bits;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// r[i][j] is R(row i, column j); it goes to Matrix[j][i], through
// m3dResult (in a loop over the nine that compilers vectorise). Mode 1
// resets the matrix to the identity first.
static inline void m3dStoreBlock(Matrix3D Matrix, const double r[3][3], long mode) {
  double stored[9];  // in storage order
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++) stored[3 * j + i] = r[i][j];
  float rounded[9];
  for (int k = 0; k < 9; k++) rounded[k] = m3dResult(stored[k]);
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++) Matrix[j][i] = rounded[3 * j + i];
  if (mode == 1) {  // the rest of the identity, here rather than by a call
    for (int k = 0; k < 3; k++) Matrix[k][3] = 0.0f, Matrix[3][k] = 0.0f;
    Matrix[3][3] = 1.0f;
  }
}

// The block of the quaternion (w, x, y, z), any length n = ((ww + xx) + yy) + zz:
// diagonal ((ww + xx) - (yy + zz)) / n and the like, off-diagonal
// 2(xy - wz) / n and the like, the quotients as products with 1 / n (and
// 2 / n). Exact products of the components come first. Entries that are
// floats exactly (0 from xy = wz, +-1) come out exact: the one rounding of
// 1 / n moves the double result by 2^-52 at most, which float rounding
// takes back.
static inline void m3dQuaternionBlock(double w, double x, double y, double z, double r[3][3]) {
  const double ww = w * w, xx = x * x, yy = y * y, zz = z * z;
  const double n = ((ww + xx) + yy) + zz;
  const double inverse = 1.0 / n, twice = 2.0 * inverse;
  const double xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
  r[0][0] = ((ww + xx) - (yy + zz)) * inverse;
  r[1][1] = ((ww + yy) - (xx + zz)) * inverse;
  r[2][2] = ((ww + zz) - (xx + yy)) * inverse;
  r[0][1] = (xy - wz) * twice;
  r[1][0] = (xy + wz) * twice;
  r[0][2] = (xz + wy) * twice;
  r[2][0] = (xz - wy) * twice;
  r[1][2] = (yz - wx) * twice;
  r[2][1] = (yz + wx) * twice;
}

// The unit quaternion q = (w, x, y, z) of the block of Matrix by Shepperd's
// method, w >= 0; at w = 0 the first non-zero of x, y, z is positive.
static inline void m3dQuaternionOfBlock(Matrix3D Matrix, double q[4]) {
  double a[3][3];  // a[i][j] = R(row i, column j)
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) a[i][j] = Matrix[j][i];
  const double trace = (a[0][0] + a[1][1]) + a[2][2];
  double w, x, y, z;
  if (trace >= a[0][0] && trace >= a[1][1] && trace >= a[2][2]) {
    w = 0.5 * std::sqrt(1 + trace);  // 4w^2 = 1 + trace is the largest square
    const double f = 0.25 / w;
    x = (a[2][1] - a[1][2]) * f;
    y = (a[0][2] - a[2][0]) * f;
    z = (a[1][0] - a[0][1]) * f;
  } else if (a[0][0] >= a[1][1] && a[0][0] >= a[2][2]) {
    x = 0.5 * std::sqrt(((1 + a[0][0]) - a[1][1]) - a[2][2]);
    const double f = 0.25 / x;
    w = (a[2][1] - a[1][2]) * f;
    y = (a[0][1] + a[1][0]) * f;
    z = (a[0][2] + a[2][0]) * f;
  } else if (a[1][1] >= a[2][2]) {
    y = 0.5 * std::sqrt(((1 - a[0][0]) + a[1][1]) - a[2][2]);
    const double f = 0.25 / y;
    w = (a[0][2] - a[2][0]) * f;
    x = (a[0][1] + a[1][0]) * f;
    z = (a[1][2] + a[2][1]) * f;
  } else {
    z = 0.5 * std::sqrt(((1 - a[0][0]) - a[1][1]) + a[2][2]);
    const double f = 0.25 / z;
    w = (a[1][0] - a[0][1]) * f;
    x = (a[0][2] + a[2][0]) * f;
    y = (a[1][2] + a[2][1]) * f;
  }
  // A float block is a rotation only to its rounding: make q unit.
  const double norm = std::sqrt(((w * w + x * x) + y * y) + z * z);
  double sign = w < 0 ? -1.0 : 1.0;
  if (w == 0) {  // a half turn: q and -q both have w = 0
    const double first = x != 0 ? x : y != 0 ? y : z;
    if (first < 0) sign = -1.0;
  }
  const double scale = sign / norm;
  q[0] = w * scale;
  q[1] = x * scale;
  q[2] = y * scale;
  q[3] = z * scale;
}

#endif /* MATRIX3D_ROTATION_BLOCK_H */
