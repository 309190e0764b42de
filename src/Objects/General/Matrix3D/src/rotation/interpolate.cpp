// Interpolation of rigid transforms: slerp of the rotations, lerp of the shifts.
#include <cmath>

#include "Matrix3D.h"
#include "errors/refusal.h"
#include "fp/default_env.h"
#include "fp/exact.h"
#include "rotation/block.h"
#include "trig/double_double.h"
#include "trig/inverse.h"

namespace {

// Below this angle between the quaternions (radians), sin is too close to
// its argument for the quotient to matter: linear weights, then normalised.
const double kLinearBelow = 1e-6;

// The sine of a weight's angle (radians, in double): reduced by whole turns
// first where the float argument would lose it (a far extrapolation), so
// that no finite t makes the angle overflow a float. fmod is exact.
float sinOf(double angle) {
  if (std::fabs(angle) >= 0x1p20) angle = std::fmod(angle, 2 * kM3dPi.hi);
  float s, unused;
  matrix3DSinCosRadians(static_cast<float>(angle), &s, &unused);
  return s;
}

bool sameBits(float a, float b) { return m3dFloatBits(a) == m3dFloatBits(b); }

}  // namespace

extern "C" int matrix3DInterpolateChecked(Matrix3D out, Matrix3D A, Matrix3D B, float t,
                                          char* message, size_t size) {
  const m3dRefusal refusal = m3dInto(message, size);
  if (!std::isfinite(t)) {
    return m3dRefuse(refusal, "Fraction t (%g) is not finite: in matrix3DInterpolate",
                     static_cast<double>(t));
  }
  matrix3DInterpolate(out, A, B, t);
  return 0;
}

extern "C" void matrix3DInterpolate(Matrix3D out, Matrix3D A, Matrix3D B, float t) {
  const m3dNearestRounding nearest;
  // Copies: out may be A or B.
  float ta[3], tb[3], block[3][3];
  bool sameBlock = true;
  for (int k = 0; k < 3; k++) ta[k] = A[3][k], tb[k] = B[3][k];
  for (int c = 0; c < 3; c++)
    for (int r = 0; r < 3; r++)
      block[c][r] = A[c][r], sameBlock = sameBlock && sameBits(A[c][r], B[c][r]);
  const bool finite = std::isfinite(t);

  if (sameBlock && finite) {
    // Nothing turns: A's block as it is, for any t.
    matrix3DInit(out);
    for (int c = 0; c < 3; c++)
      for (int r = 0; r < 3; r++) out[c][r] = block[c][r];
  } else {
    float qa[4], qb[4];
    matrix3DQuaternionGet(A, qa);
    matrix3DQuaternionGet(B, qb);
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
    double q[4];
    if (omega < kLinearBelow) {
      // qa + t (b - qa): no weights of opposite signs to cancel when t is large.
      for (int k = 0; k < 4; k++) q[k] = qa[k] + static_cast<double>(t) * (b[k] - qa[k]);
    } else {
      const double u = 1.0 - static_cast<double>(t);
      float sinOmega, unused;
      matrix3DSinCosRadians(omega, &sinOmega, &unused);
      const double wa = static_cast<double>(sinOf(u * omega)) / sinOmega;
      const double wb = static_cast<double>(sinOf(static_cast<double>(t) * omega)) / sinOmega;
      for (int k = 0; k < 4; k++) q[k] = wa * qa[k] + wb * b[k];
    }
    double r[3][3];
    m3dQuaternionBlock(q[0], q[1], q[2], q[3], r);
    m3dStoreBlock(out, r, 1);
  }
  for (int k = 0; k < 3; k++) {
    if (t == 0 || t == 1 || (sameBits(ta[k], tb[k]) && finite)) {
      // Each end, and a coordinate that does not move, bit for bit as a copy.
      out[3][k] = t == 1 ? tb[k] : ta[k];
    } else {
      // a + t (b - a): exact where b - a is, and no cancelling weights.
      out[3][k] = m3dResult(ta[k] + static_cast<double>(t) * (static_cast<double>(tb[k]) - ta[k]));
    }
  }
}
