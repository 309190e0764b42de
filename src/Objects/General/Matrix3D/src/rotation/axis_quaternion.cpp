// Rotations about an axis, and the quaternion (w first) of a block
// (rotation/quaternion_set.cpp makes a block of a quaternion).
#include <cmath>

#include "Matrix3D.h"
#include "errors/refusal.h"
#include "fp/default_env.h"
#include "fp/exact.h"
#include "rotation/block.h"

namespace {

// Rodrigues' formula with the unit axis u: c I + s [u]x + (1 - c) u u^T,
// each entry summed in double in the order written, stored in Matrix; or
// the refusal of an axis that is zero or not finite, Matrix untouched.
int rotationSet(Matrix3D Matrix, float ax, float ay, float az, float s, float c, long mode,
                const char* function, m3dRefusal refusal) {
  const double x = ax, y = ay, z = az;
  const double squared = (x * x + y * y) + z * z;  // exact products, no overflow in double
  if (!(squared > 0) || !std::isfinite(squared)) {
    return m3dRefuse(refusal, "Axis (%g, %g, %g) is zero or not finite: in %s", x, y, z, function);
  }
  const double inverse = 1.0 / std::sqrt(squared);
  const double u[3] = {x * inverse, y * inverse, z * inverse};
  const double t = 1.0 - c;
  const double sd = s;
  double r[3][3];
  for (int i = 0; i < 3; i++) r[i][i] = c + (t * u[i]) * u[i];
  // (i, j, k) cyclic: R(i, j) = t u_i u_j - s u_k, R(j, i) = t u_i u_j + s u_k.
  for (int i = 0; i < 3; i++) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    const double tuu = (t * u[i]) * u[j];
    const double su = sd * u[k];
    r[i][j] = tuu - su;
    r[j][i] = tuu + su;
  }
  m3dStoreBlock(Matrix, r, mode);
  return 0;
}

int rotationSetDegrees(Matrix3D Matrix, float ax, float ay, float az, float degrees, long mode,
                       m3dRefusal refusal) {
  const m3dNearestRounding nearest;
  float s, c;
  matrix3DSinCos(degrees, &s, &c);
  return rotationSet(Matrix, ax, ay, az, s, c, mode, "matrix3DRotationSet", refusal);
}

int rotationSetRadians(Matrix3D Matrix, float ax, float ay, float az, float radians, long mode,
                       m3dRefusal refusal) {
  const m3dNearestRounding nearest;
  float s, c;
  matrix3DSinCosRadians(radians, &s, &c);
  return rotationSet(Matrix, ax, ay, az, s, c, mode, "matrix3DRotationSetRadians", refusal);
}

}  // namespace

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

extern "C" void matrix3DQuaternionGet(Matrix3D Matrix, float q[4]) {
  const m3dNearestRounding nearest;
  double unit[4];
  m3dQuaternionOfBlock(Matrix, unit);
  for (int k = 0; k < 4; k++) q[k] = m3dResult(unit[k]);
}
