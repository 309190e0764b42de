// The vectorised operations against plain scalar formulas, on a million
// random inputs rich in signed zeros, denormals, huge values, infinities and
// NaNs. Where the NaN rule is known (arch_facts.h: x86-64 and aarch64) the
// scalar steps follow it in the library's operand order (reference.h), so
// the bits match to the NaN payload (a path that swapped the factors of a
// product fails here), and on x86-64 the suite runs once per product kernel;
// elsewhere only the position of a NaN is compared.
#include <cstring>

#include "arch_facts.h"
#include "bits.h"
#include "reference.h"

namespace {

const int kCases = 1000000;

// The scalar formulas with the library's operand order where NaN bits are
// compared, else the plain ones.
const NanPolicy kNan = kKernelNan;
const bool kOrdered = kNan == NanPolicy::kBits;
void (*const scalarProduct)(const Matrix3D, const Matrix3D, Matrix3D) = kOrdered ? orderedProduct
                                                                                 : referenceProduct;
void (*const scalarVector)(const Matrix3D, const float[4], float[4]) = kOrdered ? orderedVector
                                                                                : referenceVector;
void (*const scalarInverse)(const Matrix3D, Matrix3D) = kOrdered ? orderedInverse
                                                                 : referenceInverse;

TEST(Exactness, ProductsMatchTheScalarFormula) {
  HardFloats random(1);
  for (int n = 0; n < kCases; n++) {
    Matrix3D A, B, P, viaA, viaB;
    random.fill(A);
    random.fill(B);
    scalarProduct(A, B, P);
    matrix3DCopy(viaA, A);
    matrix3DMultiply(viaA, B);
    ASSERT_TRUE(matrixEqual(viaA, P, kNan)) << "matrix3DMultiply, case " << n;
    matrix3DCopy(viaB, B);
    matrix3DMultiplyInv(A, viaB);
    ASSERT_TRUE(matrixEqual(viaB, P, kNan)) << "matrix3DMultiplyInv, case " << n;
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
    scalarVector(M, in, expected);
    std::memcpy(v.data, in, sizeof in);
    matrix3DMultiplyVector(&v, M);
    for (int i = 0; i < 4; i++)
      ASSERT_TRUE(sameFloat(v.data[i], expected[i], kNan))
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
    scalarInverse(m, expected);
    matrix3DInverse(m);
    ASSERT_TRUE(matrixEqual(m, expected, kNan)) << "case " << n;
  }
}

}  // namespace
