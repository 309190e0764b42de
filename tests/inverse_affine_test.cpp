// The general inverse: exact where the inverse is a float matrix, the
// inverse of scaled and sheared transforms, and the same bits in place of
// the rigid inverse's rounding where that is wrong.
#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
