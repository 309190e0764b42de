// Rotations about an axis, and the quaternion (w first) of a block
// (rotation/quaternion_set.cpp makes a block of a quaternion).
#include <cfloat>
#include <cmath>
#include <limits>

#include "Matrix3D.h"
#include "errors/refusal.h"
#include "fp/default_env.h"
#include "fp/exact.h"
#include "kernels/dispatch.h"
#include "rotation/axis_angle.h"
#include "rotation/block.h"
#include "trig/wide.h"

namespace {

// The rotation by an inf or NaN angle: every entry the quiet NaN.
M3D_OUT_OF_LINE int nanBlock(Matrix3D Matrix, long mode) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double r[3][3] = {{nan, nan, nan}, {nan, nan, nan}, {nan, nan, nan}};
  m3dStoreBlock(Matrix, r, mode);
  return 0;
}

// Where the fast path leaves an entry in doubt: each entry's own bound,
// then the slow path.
M3D_OUT_OF_LINE int axisAngleBounded(float ax, float ay, float az, double squared, float angle,
                                     bool degrees, const M3dSinCosDouble& t, Matrix3D Matrix) {
  if (!m3dAxisAngleBounded(ax, ay, az, squared, t, Matrix)) {
    m3dAxisAngleSlow(ax, ay, az, angle, degrees, Matrix);
  }
  return 0;
}

// Rodrigues' formula R = c I + s [u]x + (1 - c) u u^T with the unit axis
// u = a/|a|, each entry the float nearest its exact value
// (rotation/axis_angle.h), stored in Matrix; or the refusal of an axis that
// is zero or not finite, Matrix untouched. An inf or NaN angle gives NaNs.
template <bool degrees>
M3D_OUT_OF_LINE int rotationSetAny(Matrix3D Matrix, float ax, float ay, float az, float angle,
                                   long mode, const char* function, m3dRefusal refusal) {
  const m3dNearestRounding nearest;
  const double x = ax, y = ay, z = az;
  const double squared = (x * x + y * y) + z * z;  // exact products, no overflow in double
  if (!(squared > 0) || !std::isfinite(squared)) {
    return m3dRefuse(refusal, "Axis (%g, %g, %g) is zero or not finite: in %s", x, y, z, function);
  }
  if (!std::isfinite(angle)) return nanBlock(Matrix, mode);
  const M3dSinCosDouble t = degrees ? m3dSinCosDegreesDouble(angle) : m3dSinCosRadiansDouble(angle);
  if (!m3dAxisAngleFast(ax, ay, az, squared, t, Matrix)) {
    axisAngleBounded(ax, ay, az, squared, angle, degrees, t, Matrix);
  }
  if (mode == 1) {  // the rest of the identity
    for (int k = 0; k < 3; k++) Matrix[k][3] = 0.0f, Matrix[3][k] = 0.0f;
    Matrix[3][3] = 1.0f;
  }
  return 0;
}

// The block in pairs of doubles (rotation/axis_angle.h) for a usable axis
// and an angle of the inline reduction, in the caller's rounding to
// nearest: a leaf but for the rare other tests, called last. Not inlined,
// so that its frame stays off the AVX2 path.
template <bool degrees>
#if M3D_GNU_ASM
__attribute__((noinline))
#endif
int rotationSetPairs(Matrix3D Matrix, float ax, float ay, float az, float angle, long mode,
                     double squared) {
  if (mode == 1) {
    for (int k = 0; k < 3; k++) Matrix[k][3] = 0.0f, Matrix[3][k] = 0.0f;
    Matrix[3][3] = 1.0f;
  }
  const M3dSinCosDouble t = degrees ? m3dSinCosDegreesDouble(angle) : m3dSinCosRadiansDouble(angle);
  return m3dAxisAngleFast(ax, ay, az, squared, t, Matrix)
             ? 0
             : axisAngleBounded(ax, ay, az, squared, angle, degrees, t, Matrix);
}

// The usable axes and the angles of the inline reduction in the caller's
// rounding to nearest, in four-double vectors where the processor has
// AVX2 and FMA (rotation/axis_angle_avx2.cpp), so that the call needs no
// frame, or in pairs; anything else goes to the general form above.
template <bool degrees>
inline int rotationSet(Matrix3D Matrix, float ax, float ay, float az, float angle, long mode,
                       const char* function, m3dRefusal refusal) {
  const double x = ax, y = ay, z = az;
  const double squared = (x * x + y * y) + z * z;
  const bool large = degrees ? m3dSinCosDegreesIsLarge(angle) : m3dSinCosRadiansIsLarge(angle);
  if (!m3dRoundsToNearest() || large || !(squared > 0) || !(squared <= DBL_MAX)) {
    return rotationSetAny<degrees>(Matrix, ax, ay, az, angle, mode, function, refusal);
  }
#if defined(MATRIX3D_KERNELS_AVX2)
  if (m3dRunsAvx2Fma()) {
    const M3dSinCosDouble t =
        degrees ? m3dSinCosDegreesDouble(angle) : m3dSinCosRadiansDouble(angle);
    return m3dRotationSetAvx2(Matrix, ax, ay, az, angle, mode, squared, t.s, t.c, t.v, degrees);
  }
#endif
  return rotationSetPairs<degrees>(Matrix, ax, ay, az, angle, mode, squared);
}

int rotationSetDegrees(Matrix3D Matrix, float ax, float ay, float az, float degrees, long mode,
                       m3dRefusal refusal) {
  return rotationSet<true>(Matrix, ax, ay, az, degrees, mode, "matrix3DRotationSet", refusal);
}

int rotationSetRadians(Matrix3D Matrix, float ax, float ay, float az, float radians, long mode,
                       m3dRefusal refusal) {
  return rotationSet<false>(Matrix, ax, ay, az, radians, mode, "matrix3DRotationSetRadians",
                            refusal);
}

}  // namespace

M3D_OUT_OF_LINE int m3dRotationSetBounded(Matrix3D Matrix, float x, float y, float z, float angle,
                                          long mode, bool degrees) {
  const double a = x, b = y, c = z;
  const double squared = (a * a + b * b) + c * c;
  const M3dSinCosDouble t = degrees ? m3dSinCosDegreesDouble(angle) : m3dSinCosRadiansDouble(angle);
  if (mode == 1) {
    for (int k = 0; k < 3; k++) Matrix[k][3] = 0.0f, Matrix[3][k] = 0.0f;
    Matrix[3][3] = 1.0f;
  }
  return axisAngleBounded(x, y, z, squared, angle, degrees, t, Matrix);
}

// The wide path's errors: sine and cosine within 2^-740, the unit axis
// within 2^-750, so that an entry (products of them and sums) is within
// 2^-737; 2^-730 leaves room.
M3D_OUT_OF_LINE void m3dAxisAngleSlow(float x, float y, float z, float angle, bool degrees,
                                      Matrix3D Matrix) {
  double ud[3], uu[9], value[9], bound[9];
  m3dUnitAxisDouble(x, y, z, ud, uu);
  m3dAxisAngleDouble(ud, uu,
                     degrees ? m3dSinCosDegreesDouble(angle) : m3dSinCosRadiansDouble(angle), value,
                     bound);
  bool wide = false;
  M3dWide s, c, v, u[3];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      const int n = 3 * j + i;
      // -0 and +0 alike: the entry is then 0, stored +0.
      const float lo = static_cast<float>(value[n] - bound[n]);
      if (lo == static_cast<float>(value[n] + bound[n])) {
        Matrix[j][i] = lo + 0.0f;
        continue;
      }
      if (!wide) {
        if (degrees) {
          m3dWideSinCosDegrees(angle, &s, &c);
        } else {
          m3dWideSinCosRadians(angle, &s, &c);
        }
        m3dWideUnitAxis(x, y, z, u);
        v = m3dWideSub(m3dWideFromDouble(1.0), c);
        wide = true;
      }
      const M3dWide p = m3dWideMul(m3dWideMul(v, u[i]), u[j]);
      M3dWide entry = i == j ? m3dWideAdd(c, p) : p;
      if (i != j) {
        const M3dWide q = m3dWideMul(s, u[3 - i - j]);
        entry = j == (i == 2 ? 0 : i + 1) ? m3dWideSub(p, q) : m3dWideAdd(p, q);
      }
      bool nearMidpoint;
      Matrix[j][i] = m3dWideToFloat(entry, -730, &nearMidpoint) + 0.0f;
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

extern "C" void matrix3DQuaternionGet(Matrix3D Matrix, float q[4]) {
  const m3dNearestRounding nearest;
  double unit[4];
  m3dQuaternionOfBlock(Matrix, unit);
  for (int k = 0; k < 4; k++) q[k] = m3dResult(unit[k]);
}
