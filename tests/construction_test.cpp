// Identity, copy and translation.
#include <climits>
#include <cmath>
#include <limits>

#include "bits.h"

namespace {

// Checks by bits how the library sets up a matrix: identity, copy, and translation with and
// without a reset. This helper writes the identity element by element, so expected values do not
// come from matrix3DInit, the call under test. The translation test runs once per mode listed at
// the end.
void identity(Matrix3D m) { matrixFromList(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}); }

TEST(Init, WritesIdentityWithPositiveZerosOverAnyContent) {
  Matrix3D m, expected;
  // Elements with odd r + c start as -0.0f, which == would accept as zero, and the rest as NaN, so
  // an element left unwritten shows.
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) m[r][c] = (r + c) % 2 ? -0.0f : kNaN;
  matrix3DInit(m);
  identity(expected);
  EXPECT_MATRIX_BITS(m, expected);
}

TEST(Copy, CopiesEveryBitPattern) {
  Matrix3D src, dst;
  matrixSequence(src);
  src[0][1] = -0.0f;
  // Passing this through a floating-point register that quiets NaNs would change it to 0x7fe00001.
  src[1][2] = floatFromBits(0x7fa00001u);  // signalling NaN with a payload
  src[2][3] = floatFromBits(0xffc12345u);  // negative quiet NaN
  src[3][0] = floatFromBits(0x00000001u);  // smallest denormal
  src[3][3] = -std::numeric_limits<float>::infinity();
  matrix3DInit(dst);
  matrix3DCopy(dst, src);
  EXPECT_MATRIX_BITS(dst, src);
}

TEST(Copy, OntoItselfLeavesTheMatrixUnchanged) {
  Matrix3D m, before;
  matrixSequence(m);
  m[2][2] = -0.0f;
  // Built afresh, not with matrix3DCopy, which is being tested.
  matrixSequence(before);
  before[2][2] = -0.0f;
  matrix3DCopy(m, m);
  EXPECT_MATRIX_BITS(m, before);
}

struct TranslationCase {
  long mode;
  bool resets;
};
void PrintTo(const TranslationCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class TranslationSet : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(TranslationSet, ResetsOnlyInModeOneAndStoresTheThreeCoordinates) {
  const TranslationCase tc = GetParam();
  Matrix3D m, expected;
  // A rotation about z with a stray fourth column and Matrix[3][3] = 5.
  matrixFromList(m, {0, 1, 0, 7, -1, 0, 0, 8, 0, 0, 1, 9, 4, 5, 6, 5});
  // Without a reset the fourth column 7, 8, 9, 5 must survive; with one it becomes 0, 0, 0, 1.
  if (tc.resets) {
    identity(expected);
  } else {
    matrix3DCopy(expected, m);
  }
  expected[3][0] = 1.5f;
  expected[3][1] = -0.0f;
  expected[3][2] = kNaN;
  matrix3DTranslationSet(m, 1.5f, -0.0f, kNaN, tc.mode);
  EXPECT_MATRIX_BITS(m, expected);
}

// Only exactly 1 resets; 2 and -1 show that other non-zero modes do not.
INSTANTIATE_TEST_SUITE_P(Modes, TranslationSet,
                         ::testing::Values(TranslationCase{1, true}, TranslationCase{0, false},
                                           TranslationCase{2, false}, TranslationCase{-1, false}));
#if LONG_MAX > 0x7fffffffL
// 2^32 + 1, where long is wider than int: the mode is not cut to an int.
INSTANTIATE_TEST_SUITE_P(WideModes, TranslationSet,
                         ::testing::Values(TranslationCase{0x100000001L, false}));
#endif

}  // namespace
