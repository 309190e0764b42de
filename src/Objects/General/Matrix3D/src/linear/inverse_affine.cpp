// The inverse of any affine transform whose linear block is invertible:
// A^-1 = cof^T / det and b' = -(A^-1 b), in double in one fixed order, each
// entry rounded once to float. And the inverse users ask for: the rigid
// inverse's bits for a rotation, this one's otherwise.
#include <cmath>

#include "Matrix3D.h"
#include "describe/record.h"
#include "errors/refusal.h"
#include "fp/default_env.h"
#include "fp/exact.h"
#include "kernels/dispatch.h"
#include "linear/block_condition.h"

namespace {

// In the default environment (the caller's scope).
int inverseAffine(Matrix3D Matrix, m3dRefusal refusal) {
  double x[3][3], largest;
  bool finite = m3dBlockOf(Matrix, x, &largest);
  for (int k = 0; k < 3; k++) finite = finite && std::isfinite(Matrix[3][k]);
  if (!finite) return m3dRefuse(refusal, "Matrix is not finite: in matrix3DInverseAffine");
  if (!(largest > 0))
    return m3dRefuse(refusal, "Linear block is singular: in matrix3DInverseAffine");
  // Scaled by a power of two, exactly, to magnitude [1, 2): no cofactor,
  // determinant or norm leaves double's range, and the scale comes back
  // out exactly.
  int exponent;
  std::frexp(largest, &exponent);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) x[i][j] = std::ldexp(x[i][j], 1 - exponent);
  double cof[3][3];
  const double det = m3dCofactors(x, cof);
  if (det == 0) return m3dRefuse(refusal, "Linear block is singular: in matrix3DInverseAffine");
  if (!m3dWellConditioned(x, cof, det))
    return m3dRefuse(refusal,
                     "Linear block is singular to single precision (condition number 2^24 or "
                     "more): in matrix3DInverseAffine");
  // (x / 2^(exponent - 1))^-1 = 2^(1 - exponent) cof^T / det, x's scaled.
  double inverse[3][3];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) inverse[i][j] = std::ldexp(cof[j][i] / det, 1 - exponent);
  double b[3], shift[3];
  for (int k = 0; k < 3; k++) b[k] = Matrix[3][k];
  for (int i = 0; i < 3; i++)
    shift[i] = -((inverse[i][0] * b[0] + inverse[i][1] * b[1]) + inverse[i][2] * b[2]);
  for (int i = 0; i < 3; i++) {
    // + 0.0: no entry is -0 (a zero's sign would follow the determinant's).
    for (int j = 0; j < 3; j++) Matrix[j][i] = static_cast<float>(inverse[i][j] + 0.0);
    Matrix[3][i] = static_cast<float>(shift[i] + 0.0);
  }
  return 0;
}

// An orthonormal block by describe's verdict (a rotation, or one with a
// reflection) keeps the rigid inverse; any other takes the general one, or
// its refusal.
int inverseTransform(Matrix3D Matrix, m3dRefusal refusal) {
  const Verdict verdict = shapeOf(Matrix).verdict;
  if (verdict != Verdict::kRigid && verdict != Verdict::kRigidWithReflection) {
    return inverseAffine(Matrix, refusal);
  }
  m3dInverse(Matrix);
  return 0;
}

}  // namespace

extern "C" int matrix3DInverseAffineChecked(Matrix3D Matrix, char* message, size_t size) {
  const m3dDefaultFpEnv defaultEnvironment;
  return inverseAffine(Matrix, m3dInto(message, size));
}

extern "C" void matrix3DInverseAffine(Matrix3D Matrix) {
  const m3dDefaultFpEnv defaultEnvironment;
  inverseAffine(Matrix, m3dExiting());
}

extern "C" int matrix3DInverseTransformChecked(Matrix3D Matrix, char* message, size_t size) {
  const m3dDefaultFpEnv defaultEnvironment;
  return inverseTransform(Matrix, m3dInto(message, size));
}

extern "C" void matrix3DInverseTransform(Matrix3D Matrix) {
  const m3dDefaultFpEnv defaultEnvironment;
  inverseTransform(Matrix, m3dExiting());
}
