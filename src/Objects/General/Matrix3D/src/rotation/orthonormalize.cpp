// The nearest rotation to a drifted block: polar decomposition by Newton's method.
#include <cmath>
#include <cstdio>

#include "Matrix3D.h"
#include "errors/refusal.h"
#include "fp/default_env.h"
#include "fp/exact.h"
#include "linear/block_condition.h"
#include "rotation/block.h"

namespace {

// Scaled Newton converges quadratically from any non-singular start; ten
// steps reach double's rounding for condition numbers far beyond float's.
const int kNewtonSteps = 10;

// The block's nearest rotation in x, or why it has none. A block whose condition
// number (Frobenius norms, |X| |X^-1|) reaches 2^24 is singular as far as
// its floats tell: a change of half an ulp in its entries may make it
// singular, so no nearest rotation is defined by them. Its determinant in
// double may still come out positive, as rounding noise.
const char* nearestRotation(const Matrix3D Matrix, double x[3][3]) {
  double largest;
  if (!m3dBlockOf(Matrix, x, &largest))
    return "Rotation block is not finite: in matrix3DOrthonormalize";
  double cof[3][3];
  if (!(largest > 0) || !(m3dCofactors(x, cof) > 0))
    return "Rotation block has a determinant that is not positive: in matrix3DOrthonormalize";
  // Scaled to magnitude 1, so that no cofactor or norm leaves double's range.
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) x[i][j] = x[i][j] / largest;
  const double det = m3dCofactors(x, cof);
  if (!(det > 0) || !m3dWellConditioned(x, cof, det))
    return "Rotation block is singular to single precision (condition number 2^24 or more): "
           "in matrix3DOrthonormalize";
  for (int step = 0; step < kNewtonSteps; step++) {
    const double d = m3dCofactors(x, cof);
    // g^4 = |x^-1|^2 / |x|^2 = |cof|^2 / (d^2 |x|^2).
    const double g = std::sqrt(std::sqrt(((m3dSquaredNorm(cof) / m3dSquaredNorm(x)) / d) / d));
    const double inverseWeight = 1.0 / (g * d);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) x[i][j] = 0.5 * (g * x[i][j] + cof[i][j] * inverseWeight);
  }
  return nullptr;
}

int orthonormalize(Matrix3D Matrix, m3dRefusal refusal) {
  const m3dDefaultFpEnv defaultEnvironment;
  double x[3][3];
  if (const char* fault = nearestRotation(Matrix, x)) return m3dRefuse(refusal, "%s", fault);
  m3dStoreBlock(Matrix, x, 0);
  return 0;
}

}  // namespace

extern "C" int matrix3DOrthonormalizeChecked(Matrix3D Matrix, char* message, size_t size) {
  return orthonormalize(Matrix, m3dInto(message, size));
}

extern "C" void matrix3DOrthonormalize(Matrix3D Matrix) { orthonormalize(Matrix, m3dExiting()); }
