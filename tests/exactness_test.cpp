// The vectorised operations against plain scalar formulas, on a million
// random inputs rich in signed zeros, denormals, huge values, infinities and
// NaNs. Bits must match; of a NaN only its position counts, since which
// operand's payload survives is the hardware's choice.
#include <cstring>

#include "bits.h"
#include "reference.h"

namespace {

const int kCases = 1000000;

::testing::AssertionResult sameMatrix(const Matrix3D actual, const Matrix3D expected) {
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++)
      if (!sameFloat(actual[r][c], expected[r][c], NanPolicy::kAny))
        return ::testing::AssertionFailure()
               << "[" << r << "][" << c << "] is " << describeFloat(actual[r][c]) << ", expected "
               << describeFloat(expected[r][c]);
  return ::testing::AssertionSuccess();
}

TEST(Exactness, ProductsMatchTheScalarFormula) {
  HardFloats random(1);
  for (int n = 0; n < kCases; n++) {
    Matrix3D A, B, P, viaA, viaB;
    random.fill(A);
    random.fill(B);
    referenceProduct(A, B, P);
    matrix3DCopy(viaA, A);
    matrix3DMultiply(viaA, B);
    ASSERT_TRUE(sameMatrix(viaA, P)) << "matrix3DMultiply, case " << n;
    matrix3DCopy(viaB, B);
    matrix3DMultiplyInv(A, viaB);
    ASSERT_TRUE(sameMatrix(viaB, P)) << "matrix3DMultiplyInv, case " << n;
  }
}

TEST(Exactness, VectorTransformMatchesTheScalarFormula) {
  HardFloats random(2);
  floatVector v;
  floatVectorInit(&v, 4);
  for (int n = 0; n < kCases; n++) {
    Matrix3D M;
    random.fill(M);
    float in[4], expected[4];
    for (float& x : in) x = random.next();
    referenceVector(M, in, expected);
    std::memcpy(v.data, in, sizeof in);
    matrix3DMultiplyVector(&v, M);
    for (int i = 0; i < 4; i++)
      ASSERT_TRUE(sameFloat(v.data[i], expected[i], NanPolicy::kAny))
          << "case " << n << " component " << i << ": " << describeFloat(v.data[i]) << ", expected "
          << describeFloat(expected[i]);
  }
  floatVectorFree(&v);
}

TEST(Exactness, InverseMatchesTheScalarFormula) {
  HardFloats random(3);
  for (int n = 0; n < kCases; n++) {
    Matrix3D m, expected;
    random.fill(m);
    referenceInverse(m, expected);
    matrix3DInverse(m);
    ASSERT_TRUE(sameMatrix(m, expected)) << "case " << n;
  }
}

}  // namespace
