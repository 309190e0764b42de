// Rigid-transform inverse.
#include <cmath>
#include <limits>

#include "bits.h"
#include "cases.h"
#include "rodrigues.h"

namespace {

TEST(Inverse, IdentityGetsANegativeZeroTranslation) {
  Matrix3D m, expected;
  matrix3DInit(m);
  matrix3DInverse(m);
  matrix3DInit(expected);
  // The products sum to +0 and the negation comes last, so each lane ends as -0; a comparison by
  // bits tells it from +0.
  expected[3][0] = expected[3][1] = expected[3][2] = -0.0f;
  EXPECT_MATRIX_BITS(m, expected);
}

TEST(Inverse, PureTranslationIsNegated) {
  Matrix3D m, expected;
  // The final 1 sets up the whole matrix, which is uninitialised here; rigid() passes 0 to keep
  // the rotation already in it.
  matrix3DTranslationSet(m, 1.5f, -2.25f, 1e-30f, 1);
  matrix3DTranslationSet(expected, -1.5f, 2.25f, -1e-30f, 1);
  matrix3DInverse(m);
  EXPECT_MATRIX_BITS(m, expected);
}

TEST(Inverse, WorkedExample) {
  Matrix3D m, expected;
  // Four values per group, translation last. Lane 0 is -(0*1 + 1*2 + 0*3) = -2 and lane 1 is
  // -(-1*1 + 0*2 + 0*3) = 1.
  matrixFromList(m, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
  matrixFromList(expected, {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, -2, 1, -3, 1});
  matrix3DInverse(m);
  EXPECT_MATRIX_BITS(m, expected);
}

TEST(Inverse, KeepsTheFourthElementOfEveryGroup) {
  Matrix3D m;
  matrixSequence(m);
  // The payload 0xbeef sets this NaN apart from the default 0x7fc00000, so a substituted NaN would
  // fail the bit check.
  const float nan = floatFromBits(0x7fc0beefu);
  m[0][3] = 7;
  m[1][3] = -0.0f;
  m[2][3] = nan;
  m[3][3] = 5;
  matrix3DInverse(m);
  EXPECT_FLOAT_BITS(m[0][3], 7.0f);
  EXPECT_FLOAT_BITS(m[1][3], -0.0f);
  EXPECT_FLOAT_BITS(m[2][3], nan);
  EXPECT_FLOAT_BITS(m[3][3], 5.0f);
  // The linear part is transposed whatever it holds.
  EXPECT_FLOAT_BITS(m[0][1], 5.0f);
  EXPECT_FLOAT_BITS(m[1][0], 2.0f);
  EXPECT_FLOAT_BITS(m[2][0], 3.0f);
  EXPECT_FLOAT_BITS(m[0][2], 9.0f);
}

// Translation lane 0 is -((m00 t0 + m01 t1) + m02 t2), in that grouping.
struct GroupingCase {
  const char* name;
  float row0[3];  // m[0][0..2]
  float t[3];
  float expected;  // new m[3][0]
};
// Lets a failing case print its name instead of its raw bytes.
void PrintTo(const GroupingCase& c, std::ostream* os) { *os << c.name; }

class InverseGrouping : public ::testing::TestWithParam<GroupingCase> {};

TEST_P(InverseGrouping, SumsThenNegates) {
  const GroupingCase& gc = GetParam();
  Matrix3D m;
  // Rows 1 and 2 stay those of the identity, as only lane 0 is checked and it depends on row 0 and
  // t alone.
  matrix3DInit(m);
  for (int k = 0; k < 3; k++) {
    m[0][k] = gc.row0[k];
    m[3][k] = gc.t[k];
  }
  matrix3DInverse(m);
  EXPECT_FLOAT_BITS(m[3][0], gc.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InverseGrouping,
    ::testing::Values(
        // (1e8 + 1) - 1e8 = 0, negated to -0; (1e8 - 1e8) + 1 would give -1.
        GroupingCase{"grouping", {1, 1, 1}, {1e8f, 1, -1e8f}, -0.0f},
        // A fused multiply-add would leave 2^-24 and give -2^-24.
        GroupingCase{"no_fma", {kOnePlus, -kOnePlus, 0}, {kOnePlus, kOnePlus, 0}, -0.0f},
        GroupingCase{"rounded",
                     {0.1f, 0.2f, 0.3f},
                     {3, 5, 7},
                     -((0.1f * 3.0f + 0.2f * 5.0f) + 0.3f * 7.0f)}),
    ByCaseName());

// A rotation by angle about a unit axis, then the shift t.
void rigid(Matrix3D m, double angle, const double axis[3], const float t[3]) {
  rodriguesRotation(m, axis, std::cos(angle), std::sin(angle));
  matrix3DTranslationSet(m, t[0], t[1], t[2], 0);
}

TEST(Inverse, UndoesARigidTransformUpToRounding) {
  // Transposing inverts only an orthonormal linear part, hence the unit axis: 0.2304 + 0.36 +
  // 0.4096 = 1.
  const double axis[3] = {0.48, 0.6, 0.64};  // unit length
  const float t[3] = {12.5f, -3.0f, 0.75f};
  Matrix3D m, inverse;
  rigid(m, 0.7, axis, t);
  // The inverse works in place, and m is still needed for the forward transform and the last
  // comparison.
  matrix3DCopy(inverse, m);
  matrix3DInverse(inverse);

  floatVector v;
  floatVectorInit(&v, 4);
  // The fourth component 1 brings the translation into the product; with 0 only the rotation would
  // be tested.
  const float point[4] = {1.25f, -2.0f, 3.5f, 1.0f};
  for (int i = 0; i < 4; i++) v.data[i] = point[i];
  // Both products overwrite v, so the second starts from the transformed point and should lead
  // back to the original.
  matrix3DMultiplyVector(&v, m);
  matrix3DMultiplyVector(&v, inverse);
  for (int i = 0; i < 3; i++) EXPECT_NEAR(v.data[i], point[i], 1e-5) << "component " << i;
  EXPECT_FLOAT_BITS(v.data[3], 1.0f);
  floatVectorFree(&v);

  matrix3DInverse(inverse);  // twice: back to m
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) EXPECT_NEAR(inverse[r][c], m[r][c], 1e-5) << r << "," << c;
}

}  // namespace
