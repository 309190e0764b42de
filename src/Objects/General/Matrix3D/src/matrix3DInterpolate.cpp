// Interpolation of rigid transforms: slerp of the rotations, lerp of the shifts.
#include <cmath>

#include "Matrix3D.h"
#include "matrix3DExact.h"
#include "matrix3DRotationBlock.h"
#include "matrix3DTrig.h"

namespace {

// Below this angle between the quaternions (radians), sin is too close to
// its argument for the quotient to matter: linear weights, then normalised.
const double kLinearBelow = 1e-6;

}  // namespace

extern "C" void matrix3DInterpolate(Matrix3D out, Matrix3D A, Matrix3D B, float t) {
  float qa[4], qb[4];
  matrix3DQuaternionGet(A, qa);
  matrix3DQuaternionGet(B, qb);
  float ta[3], tb[3];  // copies: out may be A or B
  for (int k = 0; k < 3; k++) ta[k] = A[3][k], tb[k] = B[3][k];

  // The shorter arc: q and -q are the same rotation.
  double dot = 0;
  for (int k = 0; k < 4; k++) dot = dot + static_cast<double>(qa[k]) * qb[k];
  const double flip = dot < 0 ? -1.0 : 1.0;
  double b[4], sum = 0, difference = 0;
  for (int k = 0; k < 4; k++) {
    b[k] = flip * qb[k];
    const double plus = qa[k] + b[k], minus = qa[k] - b[k];
    sum = sum + plus * plus;
    difference = difference + minus * minus;
  }
  // The angle between the unit 4-vectors: 2 atan2(|a - b|, |a + b|), exact at both ends.
  const float omega = 2.0f * m3dAtan2Radians(static_cast<float>(std::sqrt(difference)),
                                             static_cast<float>(std::sqrt(sum)));
  const double u = 1.0 - static_cast<double>(t);
  double wa, wb;
  if (omega < kLinearBelow) {
    wa = u, wb = t;
  } else {
    float sinOmega, sinA, sinB, unused;
    matrix3DSinCosRadians(omega, &sinOmega, &unused);
    matrix3DSinCosRadians(static_cast<float>(u * omega), &sinA, &unused);
    matrix3DSinCosRadians(static_cast<float>(static_cast<double>(t) * omega), &sinB, &unused);
    wa = static_cast<double>(sinA) / sinOmega;
    wb = static_cast<double>(sinB) / sinOmega;
  }
  double q[4];
  for (int k = 0; k < 4; k++) q[k] = wa * qa[k] + wb * b[k];
  double r[3][3];
  m3dQuaternionBlock(q[0], q[1], q[2], q[3], r);
  m3dStoreBlock(out, r, 1);
  // Each end exactly, bit for bit as a copy (the sum would make a -0 end +0).
  for (int k = 0; k < 3; k++) {
    if (t == 0 || t == 1) {
      out[3][k] = t == 0 ? ta[k] : tb[k];
    } else {
      out[3][k] = m3dResult(u * ta[k] + static_cast<double>(t) * tb[k]);
    }
  }
}
