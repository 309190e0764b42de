// Rotations about an axis and from quaternions (w first), and back.
#include <cmath>

#include "Matrix3D.h"
#include "errors/refusal.h"
#include "fp/default_env.h"
#include "fp/exact.h"
#include "rotation/axis_angle.h"
#include "rotation/block.h"
#include "trig/wide.h"

namespace {

// Rodrigues' formula R = c I + s [u]x + (1 - c) u u^T with the unit axis
// u = a/|a|, each entry the float nearest its exact value
// (rotation/axis_angle.h), stored in Matrix; or the refusal of an axis that
// is zero or not finite, Matrix untouched. An inf or NaN angle gives NaNs.
int rotationSet(Matrix3D Matrix, float ax, float ay, float az, float angle, bool degrees, long mode,
                const char* function, m3dRefusal refusal) {
  const m3dNearestRounding nearest;
  const double x = ax, y = ay, z = az;
  const double squared = (x * x + y * y) + z * z;  // exact products, no overflow in double
  if (!(squared > 0) || !std::isfinite(squared)) {
    return m3dRefuse(refusal, "Axis (%g, %g, %g) is zero or not finite: in %s", x, y, z, function);
  }
  const M3dSinCosDouble t = degrees ? m3dSinCosDegreesDouble(angle) : m3dSinCosRadiansDouble(angle);
  double r[3][3];
  const unsigned open = m3dAxisAngleFast(ax, ay, az, t, r);
  // (NaN entries are open too, and stay NaN.)
  if (open != 0 && t.s == t.s) m3dAxisAngleSlow(ax, ay, az, angle, degrees, open, r);
  m3dStoreBlock(Matrix, r, mode);
  return 0;
}

int rotationSetDegrees(Matrix3D Matrix, float ax, float ay, float az, float degrees, long mode,
                       m3dRefusal refusal) {
  return rotationSet(Matrix, ax, ay, az, degrees, true, mode, "matrix3DRotationSet", refusal);
}

int rotationSetRadians(Matrix3D Matrix, float ax, float ay, float az, float radians, long mode,
                       m3dRefusal refusal) {
  return rotationSet(Matrix, ax, ay, az, radians, false, mode, "matrix3DRotationSetRadians",
                     refusal);
}

int quaternionSet(Matrix3D Matrix, float w, float x, float y, float z, long mode,
                  m3dRefusal refusal) {
  const m3dNearestRounding nearest;
  const double n =
      ((static_cast<double>(w) * w + static_cast<double>(x) * x) + static_cast<double>(y) * y) +
      static_cast<double>(z) * z;
  if (!(n > 0) || !std::isfinite(n)) {
    return m3dRefuse(refusal,
                     "Quaternion (w %g, x %g, y %g, z %g) is zero or not finite: in "
                     "matrix3DQuaternionSet",
                     w, x, y, z);
  }
  double r[3][3];
  m3dQuaternionBlock(w, x, y, z, r);
  m3dStoreBlock(Matrix, r, mode);
  return 0;
}

}  // namespace

// The wide path's errors: sine and cosine within 2^-740, the unit axis
// within 2^-750, so that an entry (products of them and sums) is within
// 2^-737; 2^-730 leaves room.
M3D_OUT_OF_LINE void m3dAxisAngleSlow(float x, float y, float z, float angle, bool degrees,
                                      unsigned open, double r[3][3]) {
  M3dWide s, c, u[3];
  if (degrees) {
    m3dWideSinCosDegrees(angle, &s, &c);
  } else {
    m3dWideSinCosRadians(angle, &s, &c);
  }
  m3dWideUnitAxis(x, y, z, u);
  const M3dWide v = m3dWideSub(m3dWideFromDouble(1.0), c);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      if (((open >> (3 * i + j)) & 1u) == 0) continue;
      const M3dWide p = m3dWideMul(m3dWideMul(v, u[i]), u[j]);
      M3dWide entry = i == j ? m3dWideAdd(c, p) : p;
      if (i != j) {
        const M3dWide q = m3dWideMul(s, u[3 - i - j]);
        entry = j == (i == 2 ? 0 : i + 1) ? m3dWideSub(p, q) : m3dWideAdd(p, q);
      }
      bool nearMidpoint;
      r[i][j] = m3dWideToFloat(entry, -730, &nearMidpoint);
    }
}

extern "C" int matrix3DRotationSetChecked(Matrix3D Matrix, float ax, float ay, float az,
                                          float degrees, long mode, char* message, size_t size) {
  return rotationSetDegrees(Matrix, ax, ay, az, degrees, mode, m3dInto(message, size));
}

extern "C" void matrix3DRotationSet(Matrix3D Matrix, float ax, float ay, float az, float degrees,
                                    long mode) {
  rotationSetDegrees(Matrix, ax, ay, az, degrees, mode, m3dExiting());
}

extern "C" int matrix3DRotationSetRadiansChecked(Matrix3D Matrix, float ax, float ay, float az,
                                                 float radians, long mode, char* message,
                                                 size_t size) {
  return rotationSetRadians(Matrix, ax, ay, az, radians, mode, m3dInto(message, size));
}

extern "C" void matrix3DRotationSetRadians(Matrix3D Matrix, float ax, float ay, float az,
                                           float radians, long mode) {
  rotationSetRadians(Matrix, ax, ay, az, radians, mode, m3dExiting());
}

extern "C" int matrix3DQuaternionSetChecked(Matrix3D Matrix, float w, float x, float y, float z,
                                            long mode, char* message, size_t size) {
  return quaternionSet(Matrix, w, x, y, z, mode, m3dInto(message, size));
}

extern "C" void matrix3DQuaternionSet(Matrix3D Matrix, float w, float x, float y, float z,
                                      long mode) {
  quaternionSet(Matrix, w, x, y, z, mode, m3dExiting());
}

extern "C" void matrix3DQuaternionGet(Matrix3D Matrix, float q[4]) {
  const m3dNearestRounding nearest;
  double unit[4];
  m3dQuaternionOfBlock(Matrix, unit);
  for (int k = 0; k < 4; k++) q[k] = m3dResult(unit[k]);
}
