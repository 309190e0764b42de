// The library's sums and products against the scalar formulas with the
// operand order fixed (reference.h), to the bit, NaN payloads included.
//
// Sums: a product with weights of 1 makes every term an input as it is
// (quieted if a NaN), so P[i][j] = sum over k of A[k][j] tests the sum
// order itself: from +0, term by term, the earlier partial sum first. The
// vector transform with v = (1, 1, 1, 1) does the same with each term first.
#include <cstring>

#include "bits.h"
#include "reference.h"

namespace {

// Terms that decide the bits of a sum: signed zeros, denormals, infinities,
// NaNs with payloads (quiet and signalling, both signs), values that cancel
// or overflow.
const uint32_t kSpecial[] = {
    0x00000000u, 0x80000000u, 0x00000001u, 0x80000001u, 0x007fffffu, 0x3f800000u,
    0xbf800000u, 0x7f7fffffu, 0xff7fffffu, 0x7f800000u, 0xff800000u, 0x7fc00001u,
    0xffc12345u, 0x7f800abcu, 0xff9fffffu, 0x00800000u,
};
const int kSpecials = sizeof kSpecial / sizeof kSpecial[0];

void onesWeights(Matrix3D B) {
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 4; k++) B[i][k] = 1.0f;
}

::testing::AssertionResult sameBits(const Matrix3D actual, const Matrix3D expected) {
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++)
      if (floatBits(actual[r][c]) != floatBits(expected[r][c]))
        return ::testing::AssertionFailure()
               << "[" << r << "][" << c << "] is " << describeFloat(actual[r][c]) << ", expected "
               << describeFloat(expected[r][c]);
  return ::testing::AssertionSuccess();
}

// Checks sums of the four-term columns of A, as products and as images.
::testing::AssertionResult sumsMatch(Matrix3D A) {
  Matrix3D ones, expected, product;
  onesWeights(ones);
  orderedProduct(A, ones, expected);
  matrix3DCopy(product, A);
  matrix3DMultiply(product, ones);
  ::testing::AssertionResult same = sameBits(product, expected);
  if (!same) return same << " (matrix3DMultiply)";
  matrix3DCopy(product, ones);
  matrix3DMultiplyInv(A, product);
  same = sameBits(product, expected);
  if (!same) return same << " (matrix3DMultiplyInv)";

  // Image of (1, 1, 1, 1): v'[i] = sum over j of A[j][i], the same column sums.
  float data[4] = {1, 1, 1, 1}, image[4];
  const float in[4] = {1, 1, 1, 1};
  floatVector v = {4, data};
  orderedVector(A, in, image);
  matrix3DMultiplyVector(&v, A);
  for (int i = 0; i < 4; i++)
    if (floatBits(data[i]) != floatBits(image[i]))
      return ::testing::AssertionFailure()
             << "image component " << i << " is " << describeFloat(data[i]) << ", expected "
             << describeFloat(image[i]);
  return ::testing::AssertionSuccess();
}

TEST(SumOrder, EveryFourTermSumOfSpecialValuesHasTheScalarBits) {
  // 16^4 sequences of terms, four per matrix (one per column).
  int sequence = 0;
  const int total = kSpecials * kSpecials * kSpecials * kSpecials;
  while (sequence < total) {
    Matrix3D A;
    for (int c = 0; c < 4; c++, sequence++) {
      int rest = sequence % total;
      for (int k = 0; k < 4; k++, rest /= kSpecials)
        A[k][c] = floatFromBits(kSpecial[rest % kSpecials]);
    }
    ASSERT_TRUE(sumsMatch(A)) << "sequences " << sequence - 4 << ".." << sequence - 1;
  }
}

TEST(SumOrder, RandomFourTermSumsHaveTheScalarBits) {
  HardFloats random(7);
  for (int n = 0; n < 250000; n++) {  // a million sums
    Matrix3D A;
    random.fill(A);
    // Quiet NaNs of any payload as well as the generator's signalling ones.
    for (int k = 0; k < 4; k++)
      if (floatBits(A[k][n % 4]) << 1 > 0xff000000u)
        A[k][n % 4] = floatFromBits(floatBits(A[k][n % 4]) | 0x00400000u);
    ASSERT_TRUE(sumsMatch(A)) << "case " << n;
  }
}

#if defined(__x86_64__)
// Whole operations on random hard inputs, NaN payloads included: every
// kernel (the suite runs once per kernel) gives these same bits.
const int kCases = 1000000;

TEST(NaNPayloads, ProductsHaveTheBitsOfTheOrderedFormula) {
  HardFloats random(11);
  for (int n = 0; n < kCases; n++) {
    Matrix3D A, B, P, viaA, viaB;
    random.fill(A);
    random.fill(B);
    orderedProduct(A, B, P);
    matrix3DCopy(viaA, A);
    matrix3DMultiply(viaA, B);
    ASSERT_TRUE(sameBits(viaA, P)) << "matrix3DMultiply, case " << n;
    matrix3DCopy(viaB, B);
    matrix3DMultiplyInv(A, viaB);
    ASSERT_TRUE(sameBits(viaB, P)) << "matrix3DMultiplyInv, case " << n;
  }
}

TEST(NaNPayloads, ImagesHaveTheBitsOfTheOrderedFormula) {
  HardFloats random(12);
  floatVector v;
  floatVectorInit(&v, 4);
  for (int n = 0; n < kCases; n++) {
    Matrix3D M;
    random.fill(M);
    float in[4], expected[4];
    for (float& x : in) x = random.next();
    orderedVector(M, in, expected);
    std::memcpy(v.data, in, sizeof in);
    matrix3DMultiplyVector(&v, M);
    for (int i = 0; i < 4; i++)
      ASSERT_EQ(floatBits(v.data[i]), floatBits(expected[i]))
          << "case " << n << " component " << i << ": " << describeFloat(v.data[i]) << ", expected "
          << describeFloat(expected[i]);
  }
  floatVectorFree(&v);
}

TEST(NaNPayloads, InversesHaveTheBitsOfTheOrderedFormula) {
  HardFloats random(13);
  for (int n = 0; n < kCases; n++) {
    Matrix3D m, expected;
    random.fill(m);
    orderedInverse(m, expected);
    matrix3DInverse(m);
    ASSERT_TRUE(sameBits(m, expected)) << "case " << n;
  }
}
#endif

}  // namespace
