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
#include "support/reference.h"
#include "support/rounding_modes.h"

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

// The general inverse, the inverse of a rotation, the description and the
// number text in a caller's rounding mode: the bits and bytes of rounding to nearest, and the mode
// given back.
TEST(InverseAffine, GivesTheSameBitsInAnyFloatingPointMode) {
  // The inputs are made before any mode is set: only the calls run in it.
  struct Input {
    Matrix3D m;
    Matrix3D rotation;  // for matrix3DInverseTransform, whose verdict is computed
  };
  std::vector<Input> inputs(50);
  for (int n = 1; n <= 50; n++) {
    Matrix3D& m = inputs[n - 1].m;
    matrix3DEulerSet(m, "ZXZ", 7.25f * n, -3.5f * n, 11.0f * n, 1);
    matrix3DCopy(inputs[n - 1].rotation, m);
    matrix3DTranslationSet(inputs[n - 1].rotation, -7, 0.5f * n, 1e4f, 0);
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
      Matrix3D rotation;
      std::memcpy(rotation, input.rotation, sizeof rotation);
      EXPECT_EQ(matrix3DInverseTransformChecked(rotation, nullptr, 0), 0);
      for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) bits.push_back(floatBits(m[c][r]));
      for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) bits.push_back(floatBits(rotation[c][r]));
    }
    return std::make_pair(bits, text);
  };
  const auto nearest = results();
  if (!inEachDirectedRoundingMode(results, [&](const auto& got, int mode) {
        EXPECT_EQ(got.first, nearest.first) << "rounding mode " << mode;
        EXPECT_EQ(got.second, nearest.second) << "rounding mode " << mode;
      }))
    GTEST_SKIP() << "one rounding mode only (WebAssembly)";
}

// matrix3DInverseTransform: describe's verdict picks the inverse. A
// rotation within the tolerance gives the rigid bits (which differ from the
// general inverse's where its block is only nearly orthonormal), anything
// else the general inverse's bits or its refusal, message and all.
TEST(InverseTransform, FollowsDescribesVerdict) {
  struct Case {
    const char* name;
    int rigid;  // the verdict meant: 1 rigid, 0 not, -1 either (hard floats)
    Matrix3D m;
  };
  std::vector<Case> cases;
  auto add = [&cases](const char* name, int rigid, const Matrix3D m) {
    cases.push_back({name, rigid, {}});
    std::memcpy(cases.back().m, m, sizeof(Matrix3D));
  };
  Matrix3D m;
  matrix3DEulerSet(m, "ZYX", 31, -47, 12, 1);
  matrix3DTranslationSet(m, 5, -3e4f, 0.125f, 0);
  add("rotation", 1, m);
  for (const float drift : {4e-6f, 2e-5f}) {  // within the tolerance, then beyond it
    Matrix3D nudged;
    std::memcpy(nudged, m, sizeof m);
    nudged[0][1] += drift;
    add(drift < 1e-5f ? "drifted rotation" : "drifted too far", drift < 1e-5f, nudged);
  }
  Matrix3D scaled;
  std::memcpy(scaled, m, sizeof m);
  for (int c = 0; c < 3; c++)
    for (int r = 0; r < 3; r++) scaled[c][r] *= 1.5f;
  add("scaled", 0, scaled);
  Matrix3D mirror;
  std::memcpy(mirror, m, sizeof m);
  for (int r = 0; r < 3; r++) mirror[2][r] = -mirror[2][r];
  add("reflection", 1, mirror);
  Matrix3D flat;
  std::memcpy(flat, m, sizeof m);
  for (int r = 0; r < 3; r++) flat[1][r] = flat[0][r];
  add("singular", 0, flat);
  Matrix3D nan;
  std::memcpy(nan, m, sizeof m);
  nan[3][1] = kNaN;
  add("rotation, NaN shift", 0, nan);
  HardFloats random(20270104);
  for (int n = 0; n < 200; n++) {
    random.fill(m);
    add("hard floats", -1, m);
  }

  bool rigidDiffers = false;
  for (const Case& c : cases) {
    Matrix3D input, got, rigid, general;
    std::memcpy(input, c.m, sizeof input);
    std::memcpy(got, c.m, sizeof got);
    std::memcpy(rigid, c.m, sizeof rigid);
    std::memcpy(general, c.m, sizeof general);
    matrix3DDescription d;
    matrix3DDescriptionGet(input, &d);
    char message[MATRIX3D_MESSAGE_SIZE], generalMessage[MATRIX3D_MESSAGE_SIZE];
    const int status = matrix3DInverseTransformChecked(got, message, sizeof message);
    matrix3DInverse(rigid);
    const int generalStatus =
        matrix3DInverseAffineChecked(general, generalMessage, sizeof generalMessage);
    const bool orthonormal =
        d.verdict == MATRIX3D_RIGID || d.verdict == MATRIX3D_RIGID_WITH_REFLECTION;
    if (orthonormal) {
      EXPECT_EQ(status, 0) << c.name;
      EXPECT_MATRIX_BITS(got, rigid) << c.name;
      rigidDiffers = rigidDiffers || std::memcmp(rigid, general, sizeof rigid) != 0;
    } else {
      EXPECT_EQ(status, generalStatus) << c.name;
      EXPECT_STREQ(message, generalMessage) << c.name;
      EXPECT_MATRIX_BITS(got, general) << c.name;  // the input, where refused
    }
    if (c.rigid >= 0) {
      EXPECT_EQ(orthonormal, c.rigid == 1) << c.name;
    }
  }
  EXPECT_TRUE(rigidDiffers);
}

// A uniformly scaled pose and a sheared one: the inverse composes with the
// matrix to the identity within float rounding, where the rigid inverse is
// off by the scale squared (or the shear).
TEST(InverseTransform, InvertsScaleAndShear) {
  for (const float shear : {0.0f, 0.75f}) {
    for (const float s : {0.5f, 1.0f, 2.0f}) {
      Matrix3D m, inverse, product;
      matrix3DRotationSet(m, 1, 2, -3, 37, 1);
      for (int c = 0; c < 3; c++)
        for (int r = 0; r < 3; r++) m[c][r] *= s;
      m[1][0] += shear;
      matrix3DTranslationSet(m, 10, -20, 5, 0);
      matrix3DCopy(inverse, m);
      ASSERT_EQ(matrix3DInverseTransformChecked(inverse, nullptr, 0), 0);
      matrix3DCopy(product, m);
      matrix3DMultiply(product, inverse);
      for (int c = 0; c < 4; c++)
        for (int r = 0; r < 3; r++)
          EXPECT_NEAR(product[c][r], c == r ? 1.0f : 0.0f, c == 3 ? 1e-4 : 1e-6)
              << "scale " << s << " shear " << shear;
    }
  }
}

}  // namespace
