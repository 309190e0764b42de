// Applying a matrix to a homogeneous 4-vector.
#include <cstdlib>
#include <cstring>

#include "bits.h"
#include "cases.h"

namespace {

// One row of the table: the test loads matrix and in, transforms in place, and compares the result
// with out. Matrix element [j][i] sits at index 4 * j + i, and component i of the result is the
// sum over j of matrix[4 * j + i] * in[j].
struct VectorCase {
  const char* name;
  float matrix[16];  // storage order
  float in[4];
  float out[4];
};
void PrintTo(const VectorCase& c, std::ostream* os) { *os << c.name; }

class MultiplyVector : public ::testing::TestWithParam<VectorCase> {};

TEST_P(MultiplyVector, MapsTheVectorBitForBit) {
  const VectorCase& vc = GetParam();
  Matrix3D m;
  // The 16 floats are copied flat, so a row of the table must already be in storage order; nothing
  // is transposed here.
  std::memcpy(m, vc.matrix, sizeof m);
  floatVector v;
  floatVectorInit(&v, 4);
  std::memcpy(v.data, vc.in, sizeof vc.in);
  matrix3DMultiplyVector(&v, m);
  ASSERT_EQ(v.size, 4u);
  // Comparing bits tells -0 from +0, which an ordinary float comparison would treat as equal.
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_BITS(v.data[i], vc.out[i]) << "component " << i;
  floatVectorFree(&v);
}

#define IDENTITY \
  { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }
// The offsets are elements 12 to 14, which the fourth component of the vector multiplies: 1 adds
// them, 0 leaves them out.
#define TRANSLATE_123 \
  { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1 }
// In "sequence", component 0 is 1*1 + 5*2 + 9*3 + 13*1 = 51. The -1e-40 in "identity" is a
// denormal, so flushing denormals to zero would fail that case.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiplyVector,
    ::testing::Values(
        // Identity: unchanged, except that -0 sums to +0 from the +0 start.
        VectorCase{
            "identity", IDENTITY, {-0.0f, 2.5f, -1e-40f, 1e38f}, {0.0f, 2.5f, -1e-40f, 1e38f}},
        VectorCase{"point", TRANSLATE_123, {0, 0, 0, 1}, {1, 2, 3, 1}},
        VectorCase{"direction", TRANSLATE_123, {1, 0, 0, 0}, {1, 0, 0, 0}},
        VectorCase{"sequence",
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                   {1, 2, 3, 1},
                   {51, 58, 65, 72}},
        // Ascending j: ((1e8 + 1) - 1e8) + 1 = 1; from j = 3 down it would be 0.
        VectorCase{"ascending",
                   {1e8f, 0, 0, 0, 1, 0, 0, 0, -1e8f, 0, 0, 0, 1, 0, 0, 0},
                   {1, 1, 1, 1},
                   {1, 0, 0, 0}},
        // A fused multiply-add would give -2^-24 in component 0.
        VectorCase{"no_fma",
                   {kOnePlus, 0, 0, 0, kOnePlus, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                   {kOnePlus, -kOnePlus, 0, 0},
                   {0, 0, 0, 0}}),
    ByCaseName());

TEST(MultiplyVector, TranslationSetThenAppliedMovesTheOrigin) {
  Matrix3D m;
  matrix3DTranslationSet(m, 1, 2, 3, 1);
  floatVector v;
  floatVectorInit(&v, 4);
  const float origin[4] = {0, 0, 0, 1};
  std::memcpy(v.data, origin, sizeof origin);
  matrix3DMultiplyVector(&v, m);
  const float expected[4] = {1, 2, 3, 1};
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_BITS(v.data[i], expected[i]);
  floatVectorFree(&v);
}

// The wrong-size check comes before anything changes: an exit handler in the
// dying process turns exit status 1 into 3 if the vector was touched.
floatVector gWrongSize;
// Five floats hold the largest size in the Sizes list; a larger size there needs a larger array.
float gWrongSizeBefore[5];
// An exit handler takes no arguments, so the vector and its copy are globals. With size 0 no bytes
// are compared and the status stays 1.
void exitUnlessVectorUntouched() {
  if (std::memcmp(gWrongSize.data, gWrongSizeBefore, gWrongSize.size * sizeof(float)) != 0)
    std::_Exit(3);
}

class MultiplyVectorDeathTest : public ::testing::TestWithParam<long> {};

TEST_P(MultiplyVectorDeathTest, ReportsTheSizeAndExits) {
  const long size = GetParam();
  const std::string line =
      "Vector size is wrong in matrix3DMutliplyVector: " + std::to_string(size) + "\n";
  M3D_EXPECT_EXIT(
      {
        floatVectorInit(&gWrongSize, size);
        for (long i = 0; i < size; i++) gWrongSize.data[i] = gWrongSizeBefore[i] = 1.0f + i;
        std::atexit(exitUnlessVectorUntouched);
        Matrix3D m;
        matrix3DInit(m);
        matrix3DMultiplyVector(&gWrongSize, m);
      },
      ::testing::ExitedWithCode(1), ::testing::Eq(line));
}

// 3 and 5 lie on either side of the accepted size 4, and 0 is the empty vector.
INSTANTIATE_TEST_SUITE_P(Sizes, MultiplyVectorDeathTest, ::testing::Values(0L, 3L, 5L));

}  // namespace
