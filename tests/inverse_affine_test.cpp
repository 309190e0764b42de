// The general inverse: exact where the inverse is a float matrix, the
// inverse of scaled and sheared transforms, and the same bits in place of
// the rigid inverse's rounding where that is wrong.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Matrix3D.h"
#include "support/bits.h"

namespace {

TEST(InverseAffine, IsExactWhereTheInverseIsRepresentable) {
  Matrix3D m;
  matrix3DInit(m);
  m[0][0] = 2, m[1][1] = 4, m[2][2] = -0.5f;  // A = diag(2, 4, -0.5)
  m[1][0] = 2;                                // A(0, 1) = 2: a shear
  matrix3DTranslationSet(m, 3, -8, 1, 0);
  matrix3DInverseAffine(m);
  // A^-1 = [[0.5, -0.25, 0], [0, 0.25, 0], [0, 0, -2]]; b' = -(A^-1 b).
  const float want[4][3] = {{0.5f, 0, 0}, {-0.25f, 0.25f, 0}, {0, 0, -2}, {-3.5f, 2, 2}};
  for (int c = 0; c < 4; c++)
    for (int r = 0; r < 3; r++) EXPECT_FLOAT_BITS(m[c][r], want[c][r]) << c << r;
  EXPECT_FLOAT_BITS(m[3][3], 1.0f);
}

// A uniformly scaled rotation and its inverse compose to the identity to
// float rounding, where the rigid inverse is off by the square of the scale.
TEST(InverseAffine, InvertsScaledTransforms) {
  for (float s : {0.5f, 1.5f, 2.0f, 1e-3f, 1e3f}) {
    Matrix3D m, inverse, product;
    matrix3DRotationSet(m, 1, 2, -3, 37, 1);
    for (int c = 0; c < 3; c++)
      for (int r = 0; r < 3; r++) m[c][r] *= s;
    matrix3DTranslationSet(m, 10, -20, 5, 0);
    matrix3DCopy(inverse, m);
    matrix3DInverseAffine(inverse);
    matrix3DCopy(product, m);
    matrix3DMultiply(product, inverse);  // applies the inverse first, then m
    for (int c = 0; c < 4; c++)
      for (int r = 0; r < 3; r++)
        EXPECT_NEAR(product[c][r], c == r ? 1.0f : 0.0f, c == 3 ? 4e-5 * 20 : 4e-6) << s;
  }
}

TEST(InverseAffine, TwiceGivesTheMatrixBackToRounding) {
  Matrix3D m, twice;
  matrix3DEulerSet(m, "ZYX", 10, 20, 30, 1);
  m[0][1] = 0.75f;  // a shear
  matrix3DTranslationSet(m, 1, 2, 3, 0);
  matrix3DCopy(twice, m);
  matrix3DInverseAffine(twice);
  matrix3DInverseAffine(twice);
  for (int c = 0; c < 4; c++)
    for (int r = 0; r < 3; r++) EXPECT_NEAR(twice[c][r], m[c][r], 4 * 0x1p-23 * 3) << c << r;
}

// The general inverse, the description and the number text in a caller's
// rounding mode: the bits and bytes of rounding to nearest, and the mode
// given back.
TEST(InverseAffine, GivesTheSameBitsInAnyFloatingPointMode) {
  // The inputs are made before any mode is set: only the calls run in it.
  struct Input {
    Matrix3D m;
  };
  std::vector<Input> inputs(50);
  for (int n = 1; n <= 50; n++) {
    Matrix3D& m = inputs[n - 1].m;
    matrix3DEulerSet(m, "ZXZ", 7.25f * n, -3.5f * n, 11.0f * n, 1);
    m[1][0] = 0.1f * n, m[2][2] = 1.0f / n;  // shear and scale
    matrix3DTranslationSet(m, 1e3f / n, -0.3f * n, 5, 0);
  }
  auto results = [&inputs] {
    std::vector<uint32_t> bits;
    std::string text;
    for (const Input& input : inputs) {
      Matrix3D m;
      std::memcpy(m, input.m, sizeof m);
      const char* const kZyx[] = {"ZYX"};
      char described[1024];
      matrix3DDescribeChecked(m, kZyx, 1, described, sizeof described, nullptr, nullptr, 0);
      text += described;
      char number[MATRIX3D_REAL_TEXT_SIZE];
      matrix3DRealText(number, m[0][1], 1);
      text += number;
      EXPECT_EQ(matrix3DInverseAffineChecked(m, nullptr, 0), 0);
      for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) bits.push_back(floatBits(m[c][r]));
    }
    return std::make_pair(bits, text);
  };
  const auto nearest = results();
  const int rounding = std::fegetround();
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    if (std::fegetround() != mode) GTEST_SKIP() << "one rounding mode only (WebAssembly)";
    const auto got = results();
    EXPECT_EQ(std::fegetround(), mode);
    std::fesetround(rounding);
    EXPECT_EQ(got.first, nearest.first) << "rounding mode " << mode;
    EXPECT_EQ(got.second, nearest.second) << "rounding mode " << mode;
  }
}

}  // namespace
