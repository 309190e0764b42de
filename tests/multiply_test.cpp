// Composition: matrix3DMultiply stores H(A).H(B) in A, matrix3DMultiplyInv in B.
#include <limits>

#include "bits.h"
#include "cases.h"

namespace {

// Worked example: A = 1..16, B = diag(1, 2, 3) with translation (1, 2, 3).
struct WorkedExample : ::testing::Test {
  Matrix3D A, B, P, originalA, originalB;
  void SetUp() override {
    matrixSequence(A);
    matrixFromList(B, {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 1, 2, 3, 1});
    matrixFromList(P, {1, 2, 3, 4, 10, 12, 14, 16, 27, 30, 33, 36, 51, 58, 65, 72});
    matrix3DCopy(originalA, A);
    matrix3DCopy(originalB, B);
  }
};

TEST_F(WorkedExample, MultiplyStoresTheProductInA) {
  matrix3DMultiply(A, B);
  EXPECT_MATRIX_BITS(A, P);
  EXPECT_MATRIX_BITS(B, originalB);
}

TEST_F(WorkedExample, MultiplyInvStoresTheSameProductInB) {
  matrix3DMultiplyInv(A, B);
  EXPECT_MATRIX_BITS(B, P);
  EXPECT_MATRIX_BITS(A, originalA);
}

TEST(Multiply, SameMatrixAsBothOperandsSquaresIt) {
  Matrix3D m, square;
  matrixSequence(m);
  // (M as row-major) squared, in the storage indices: P[i][j] = sum_k m[k][j] m[i][k].
  matrixFromList(square,
                 {90, 100, 110, 120, 202, 228, 254, 280, 314, 356, 398, 440, 426, 484, 542, 600});
  Matrix3D viaInv;
  matrix3DCopy(viaInv, m);
  matrix3DMultiply(m, m);
  matrix3DMultiplyInv(viaInv, viaInv);
  EXPECT_MATRIX_BITS(m, square);
  EXPECT_MATRIX_BITS(viaInv, square);
}

// The identity on either side returns the other operand, but every sum starts
// from +0.0, so a -0.0 element comes back as +0.0.
TEST(Multiply, IdentityOnEitherSideTurnsNegativeZeroPositive) {
  Matrix3D m, expected, id;
  matrixSequence(m);
  m[1][2] = -0.0f;
  m[3][0] = -2.5f;
  matrix3DCopy(expected, m);
  expected[1][2] = 0.0f;
  for (int identityFirst = 0; identityFirst < 2; identityFirst++) {
    Matrix3D operand;
    matrix3DCopy(operand, m);
    matrix3DInit(id);
    if (identityFirst) {
      matrix3DMultiply(id, operand);  // result in id
      EXPECT_MATRIX_BITS(id, expected);
    } else {
      matrix3DMultiply(operand, id);  // result in operand
      EXPECT_MATRIX_BITS(operand, expected);
    }
  }
}

TEST(Multiply, TwoTranslationsAddTheirOffsets) {
  Matrix3D t, u;
  matrix3DTranslationSet(t, 0.1f, -3.0f, 1e30f, 1);
  matrix3DTranslationSet(u, 0.2f, 3.0f, 1.0f, 1);
  matrix3DMultiply(t, u);
  Matrix3D expected;
  matrix3DTranslationSet(expected, 0.1f + 0.2f, 0.0f, 1e30f, 1);
  EXPECT_MATRIX_BITS(t, expected);
}

// Exactness: the order of the sum and the rounding of every product show.
struct SumCase {
  const char* name;
  float a[4];      // A[0][0], A[1][0], A[2][0], A[3][0]
  float b[4];      // B[0][0..3]
  float expected;  // P[0][0], compared bit for bit (any NaN matches a NaN)
};
void PrintTo(const SumCase& c, std::ostream* os) { *os << c.name; }

class MultiplySum : public ::testing::TestWithParam<SumCase> {
 protected:
  void build(Matrix3D A, Matrix3D B) const {
    matrix3DInit(A);
    matrix3DInit(B);
    for (int k = 0; k < 4; k++) {
      A[k][0] = GetParam().a[k];
      B[0][k] = GetParam().b[k];
    }
  }
  void expectSum(float actual) const {
    EXPECT_TRUE(sameFloat(actual, GetParam().expected, NanPolicy::kAny))
        << describeFloat(actual) << ", expected " << describeFloat(GetParam().expected);
  }
};

TEST_P(MultiplySum, FollowsTheStatedOrderAndRounding) {
  Matrix3D A, B;
  build(A, B);
  matrix3DMultiply(A, B);
  expectSum(A[0][0]);
  build(A, B);
  matrix3DMultiplyInv(A, B);
  expectSum(B[0][0]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MultiplySum,
    ::testing::Values(
        // Ascending k: ((1e8 + 1) - 1e8) + 1 = 1; descending would give 0.
        SumCase{"ascending", {1e8f, 1, -1e8f, 1}, {1, 1, 1, 1}, 1.0f},
        // A fused multiply-add would keep the low bits of the second product
        // and give -2^-24 instead of +0.
        SumCase{"no_fma", {kOnePlus, kOnePlus, 0, 0}, {kOnePlus, -kOnePlus, 0, 0}, 0.0f},
        // All products -0: the +0.0 start makes the sum +0.
        SumCase{"zero_start", {-0.0f, -0.0f, -0.0f, -0.0f}, {1, 1, 1, 1}, 0.0f},
        // Each product is rounded to float: 1e30 * 1e10 overflows, inf - inf.
        SumCase{"overflow", {1e30f, -1e30f, 0, 0}, {1e10f, 1e10f, 0, 0}, kNaN}),
    ByCaseName());

// Order in transform terms: R a quarter turn about z, T a translation by t.
TEST(Multiply, OperandOrderDecidesWhetherTheTranslationIsRotated) {
  Matrix3D R, T;
  // R maps x to y: H(row 1, col 0) = 1 is stored in R[0][1].
  matrixFromList(R, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  matrix3DTranslationSet(T, 1, 2, 3, 1);

  Matrix3D rotateThenTranslate;
  matrix3DCopy(rotateThenTranslate, T);
  matrix3DMultiply(rotateThenTranslate, R);
  EXPECT_FLOAT_BITS(rotateThenTranslate[3][0], 1.0f);
  EXPECT_FLOAT_BITS(rotateThenTranslate[3][1], 2.0f);
  EXPECT_FLOAT_BITS(rotateThenTranslate[3][2], 3.0f);

  Matrix3D translateThenRotate;
  matrix3DCopy(translateThenRotate, R);
  matrix3DMultiply(translateThenRotate, T);
  // R.t = (-2, 1, 3)
  EXPECT_FLOAT_BITS(translateThenRotate[3][0], -2.0f);
  EXPECT_FLOAT_BITS(translateThenRotate[3][1], 1.0f);
  EXPECT_FLOAT_BITS(translateThenRotate[3][2], 3.0f);
}

TEST(MultiplyInv, AppendsTheFirstOperandAfterTheSecond) {
  Matrix3D T, M, originalT, expected;
  matrix3DTranslationSet(T, 10, 20, 30, 1);
  matrixFromList(M, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
  matrix3DCopy(originalT, T);
  matrixFromList(expected, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 11, 22, 33, 1});
  matrix3DMultiplyInv(T, M);
  EXPECT_MATRIX_BITS(M, expected);
  EXPECT_MATRIX_BITS(T, originalT);
}

}  // namespace
