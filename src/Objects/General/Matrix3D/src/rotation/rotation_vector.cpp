// Rotation vectors (scipy's rotvec): the rotation by |v| about v, through
// the axis-angle functions, which decide the block.
#include <cmath>

#include "Matrix3D.h"
#include "errors/refusal.h"
#include "fp/default_env.h"

namespace {

using AxisAngle = int (*)(Matrix3D, float, float, float, float, long, char*, size_t);

int rotationVectorSet(Matrix3D Matrix, float vx, float vy, float vz, long mode, AxisAngle set,
                      const char* function, m3dRefusal refusal) {
  const m3dNearestRounding nearest;
  const double x = vx, y = vy, z = vz;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
    return m3dRefuse(refusal, "Rotation vector (%g, %g, %g) is not finite: in %s", x, y, z,
                     function);
  }
  // The squares are exact in double and their sum neither overflows nor
  // underflows for any float, so only the sum and the root round before
  // the float.
  const double length = std::sqrt((x * x + y * y) + z * z);
  const float angle = static_cast<float>(length);
  if (std::isinf(angle)) {
    return m3dRefuse(refusal,
                     "Rotation vector (%g, %g, %g) has a length of %g, which would overflow "
                     "a float: in %s",
                     x, y, z, length, function);
  }
  // The zero vector is no turn: a zero angle about any axis is the identity.
  if (angle == 0) return set(Matrix, 0, 0, 1, 0, mode, nullptr, 0);
  // v itself is the axis, finite and not zero: never refused.
  return set(Matrix, vx, vy, vz, angle, mode, nullptr, 0);
}

}  // namespace

extern "C" int matrix3DRotationVectorSetChecked(Matrix3D Matrix, float vx, float vy, float vz,
                                                long mode, char* message, size_t size) {
  return rotationVectorSet(Matrix, vx, vy, vz, mode, matrix3DRotationSetRadiansChecked,
                           "matrix3DRotationVectorSet", m3dInto(message, size));
}

extern "C" void matrix3DRotationVectorSet(Matrix3D Matrix, float vx, float vy, float vz,
                                          long mode) {
  rotationVectorSet(Matrix, vx, vy, vz, mode, matrix3DRotationSetRadiansChecked,
                    "matrix3DRotationVectorSet", m3dExiting());
}

extern "C" int matrix3DRotationVectorSetDegreesChecked(Matrix3D Matrix, float vx, float vy,
                                                       float vz, long mode, char* message,
                                                       size_t size) {
  return rotationVectorSet(Matrix, vx, vy, vz, mode, matrix3DRotationSetChecked,
                           "matrix3DRotationVectorSetDegrees", m3dInto(message, size));
}

extern "C" void matrix3DRotationVectorSetDegrees(Matrix3D Matrix, float vx, float vy, float vz,
                                                 long mode) {
  rotationVectorSet(Matrix, vx, vy, vz, mode, matrix3DRotationSetChecked,
                    "matrix3DRotationVectorSetDegrees", m3dExiting());
}
