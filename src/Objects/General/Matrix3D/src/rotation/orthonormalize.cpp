// The nearest rotation to a drifted block: polar decomposition by Newton's method.
#include <cmath>
#include <cstdio>

#include "Matrix3D.h"
#include "errors/fail.h"
#include "fp/default_env.h"
#include "fp/exact.h"
#include "rotation/block.h"

namespace {

// Scaled Newton converges quadratically from any non-singular start; ten
// steps reach double's rounding for condition numbers far beyond float's.
const int kNewtonSteps = 10;

const double kSingularCondition = 0x1p24;

// The cofactors of x (x^-T = cof / det) and the determinant.
double cofactors(const double x[3][3], double cof[3][3]) {
  for (int i = 0; i < 3; i++) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; j++) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      cof[i][j] = x[i1][j1] * x[i2][j2] - x[i1][j2] * x[i2][j1];
    }
  }
  return (x[0][0] * cof[0][0] + x[0][1] * cof[0][1]) + x[0][2] * cof[0][2];
}

double squaredNorm(const double x[3][3]) {
  double sum = 0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) sum = sum + x[i][j] * x[i][j];
  return sum;
}

// The block's nearest rotation in x, or why it has none. A block whose condition
// number (Frobenius norms, |X| |X^-1|) reaches 2^24 is singular as far as
// its floats tell: a change of half an ulp in its entries may make it
// singular, so no nearest rotation is defined by them. Its determinant in
// double may still come out positive, as rounding noise.
const char* nearestRotation(const Matrix3D Matrix, double x[3][3]) {
  double largest = 0;
  bool finite = true;
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      x[i][j] = Matrix[j][i];
      finite = finite && std::isfinite(x[i][j]);
      if (std::fabs(x[i][j]) > largest) largest = std::fabs(x[i][j]);
    }
  }
  if (!finite) return "Rotation block is not finite: in matrix3DOrthonormalize";
  double cof[3][3];
  if (!(largest > 0) || !(cofactors(x, cof) > 0))
    return "Rotation block has a determinant that is not positive: in matrix3DOrthonormalize";
  // Scaled to magnitude 1, so that no cofactor or norm leaves double's range.
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) x[i][j] = x[i][j] / largest;
  const double det = cofactors(x, cof);
  if (!(det > 0) || !(std::sqrt(squaredNorm(x) * squaredNorm(cof)) / det < kSingularCondition))
    return "Rotation block is singular to single precision (condition number 2^24 or more): "
           "in matrix3DOrthonormalize";
  for (int step = 0; step < kNewtonSteps; step++) {
    const double d = cofactors(x, cof);
    // g^4 = |x^-1|^2 / |x|^2 = |cof|^2 / (d^2 |x|^2).
    const double g = std::sqrt(std::sqrt(((squaredNorm(cof) / squaredNorm(x)) / d) / d));
    const double inverseWeight = 1.0 / (g * d);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) x[i][j] = 0.5 * (g * x[i][j] + cof[i][j] * inverseWeight);
  }
  return nullptr;
}

}  // namespace

extern "C" int matrix3DOrthonormalizeChecked(Matrix3D Matrix, char* message, size_t size) {
  const m3dDefaultFpEnv defaultEnvironment;
  if (size > 0) message[0] = '\0';
  double x[3][3];
  if (const char* fault = nearestRotation(Matrix, x)) {
    if (size > 0) std::snprintf(message, size, "%s", fault);
    return 1;
  }
  m3dStoreBlock(Matrix, x, 0);
  return 0;
}

extern "C" void matrix3DOrthonormalize(Matrix3D Matrix) {
  const m3dDefaultFpEnv defaultEnvironment;
  double x[3][3];
  if (const char* fault = nearestRotation(Matrix, x)) m3dFail("%s\n", fault);
  m3dStoreBlock(Matrix, x, 0);
}
