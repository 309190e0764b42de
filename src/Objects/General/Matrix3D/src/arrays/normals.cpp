// Surface normals under a transform: directions for an orthonormal block,
// the inverse transpose for any other, so that a normal stays perpendicular
// to the surface it came with.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Matrix3D.h"
#include "describe/record.h"
#include "errors/refusal.h"
#include "fp/default_env.h"
#include "fp/exact.h"
#include "kernels/dispatch.h"

namespace {

const size_t kBlock = 256;  // normals scaled back per kernel call

// The squared length in double: each square exact, summed from +0.
double squaredLength(const float* v) {
  double sum = 0.0;
  for (int k = 0; k < 3; k++) {
    double square = static_cast<double>(v[k]) * v[k];
    M3D_ROUNDED(square);
    sum += square;
  }
  return sum;
}

// In the default environment (the caller's scope).
int normals(Matrix3D Matrix, const float* in, float* out, size_t count, m3dRefusal refusal) {
  if (count > SIZE_MAX / (3 * sizeof(float))) {
    char text[24];
    return m3dRefuse(refusal,
                     "Count %s is too large in matrix3DMultiplyNormals: its bytes overflow size_t",
                     m3dDecimal(count, text));
  }
  if (Matrix == nullptr || (count > 0 && (in == nullptr || out == nullptr)))
    return m3dRefuse(refusal, "Null array in matrix3DMultiplyNormals");
  const Verdict verdict = shapeOf(Matrix).verdict;
  if (verdict == Verdict::kRigid || verdict == Verdict::kRigidWithReflection) {
    // A^-T is A: the bits of matrix3DMultiplyDirections.
    if (count > 0) m3dPoints(Matrix, in, out, count, 0.0f);
    return 0;
  }
  Matrix3D inverse;
  std::memcpy(inverse, Matrix, sizeof inverse);
  char message[MATRIX3D_MESSAGE_SIZE];
  if (matrix3DInverseAffineChecked(inverse, message, sizeof message) != 0)
    return m3dRefuse(refusal, "%s (the inverse transpose of matrix3DMultiplyNormals)", message);
  // The transpose of A^-1, and no translation: normals are directions.
  Matrix3D transpose;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) transpose[i][j] = 0.0f;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) transpose[i][j] = inverse[j][i];
  float images[3 * kBlock];
  for (size_t first = 0; first < count; first += kBlock) {
    const size_t n = count - first < kBlock ? count - first : kBlock;
    const float* p = in + 3 * first;
    m3dPoints(transpose, p, images, n, 0.0f);
    // Each image back to its normal's length, in double, rounded once.
    for (size_t m = 0; m < n; m++) {
      const float* v = p + 3 * m;
      float* w = images + 3 * m;
      const double lengthIn = squaredLength(v);
      double lengthOut = squaredLength(w);
      // An image beyond the float range, or so small that it has lost
      // digits, is made again from the normal times a power of two: only
      // its length changes, which the scaling sets.
      // One way only, so that an image whose terms cancel cannot swing
      // between the two.
      float scaled[3] = {v[0], v[1], v[2]};
      const bool large = !std::isfinite(lengthOut);
      const float factor = large ? 0x1p-40f : 0x1p40f;
      for (int attempt = 0; attempt < 8 && lengthIn > 0.0 && std::isfinite(lengthIn) &&
                            (large ? !std::isfinite(lengthOut) : lengthOut < 0x1p-200);
           attempt++) {
        for (float& x : scaled) x *= factor;
        const double lengthScaled = squaredLength(scaled);
        if (!std::isfinite(lengthScaled) || lengthScaled == 0.0) break;
        m3dPoints(transpose, scaled, w, 1, 0.0f);
        lengthOut = squaredLength(w);
      }
      if (lengthOut > 0.0 && std::isfinite(lengthOut) && std::isfinite(lengthIn)) {
        const double scale = std::sqrt(lengthIn) / std::sqrt(lengthOut);
        for (int k = 0; k < 3; k++) w[k] = static_cast<float>(static_cast<double>(w[k]) * scale);
      }
    }
    std::memcpy(out + 3 * first, images, 3 * n * sizeof(float));
  }
  return 0;
}

}  // namespace

extern "C" void matrix3DMultiplyNormals(Matrix3D Matrix, const float* in, float* out,
                                        size_t count) {
  const m3dDefaultFpEnv defaultEnvironment;
  normals(Matrix, in, out, count, m3dExiting());
}

extern "C" int matrix3DMultiplyNormalsChecked(Matrix3D Matrix, const float* in, float* out,
                                              size_t count, char* message, size_t size) {
  const m3dDefaultFpEnv defaultEnvironment;
  return normals(Matrix, in, out, count, m3dInto(message, size));
}
