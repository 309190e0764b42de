// The library's sums and products against the scalar formulas with the
// operand order fixed (reference.h), to the bit, NaN payloads included.
//
// Sums: a product with weights of 1 makes every term an input as it is
// (quieted if a NaN), so P[i][j] = sum over k of A[k][j] tests the sum
// order itself: from +0, term by term, the earlier partial sum first. The
// vector transform with v = (1, 1, 1, 1) does the same with each term first.
//
// On other instruction sets (arch_facts.h) the one-lane path leaves the
// operand order of a sum to the compiler, and RISC-V returns its default NaN
// whatever the operands: there a NaN is only checked to be where a NaN belongs.
#include <cstring>

#include "arch_facts.h"
#include "bits.h"
#include "reference.h"

namespace {

const NanPolicy kNan = kLaneNan;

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

// Checks sums of the four-term columns of A, as products and as images.
::testing::AssertionResult sumsMatch(Matrix3D A) {
  Matrix3D ones, expected, product;
  onesWeights(ones);
  orderedProduct(A, ones, expected);
  matrix3DCopy(product, A);
  matrix3DMultiply(product, ones);
  ::testing::AssertionResult same = matrixEqual(product, expected, kNan);
  if (!same) return same << " (matrix3DMultiply)";
  matrix3DCopy(product, ones);
  matrix3DMultiplyInv(A, product);
  same = matrixEqual(product, expected, kNan);
  if (!same) return same << " (matrix3DMultiplyInv)";

  // Image of (1, 1, 1, 1): v'[i] = sum over j of A[j][i], the same column sums.
  float data[4] = {1, 1, 1, 1}, image[4];
  const float in[4] = {1, 1, 1, 1};
  floatVector v = {4, data};
  orderedVector(A, in, image);
  matrix3DMultiplyVector(&v, A);
  for (int i = 0; i < 4; i++)
    if (!sameFloat(data[i], image[i], kNan))
      return ::testing::AssertionFailure()
             << "image component " << i << " is " << describeFloat(data[i]) << ", expected "
             << describeFloat(image[i]);
  return ::testing::AssertionSuccess();
}

TEST(SumOrder, EveryFourTermSumOfSpecialValuesHasTheScalarBits) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "WebAssembly leaves the payload of a computed NaN to the engine";
#endif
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
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "WebAssembly leaves the payload of a computed NaN to the engine";
#endif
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

}  // namespace
