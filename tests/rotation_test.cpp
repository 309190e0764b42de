// Rotation block from a two-dimensional array.
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

#include "bits.h"
#include "cases.h"

namespace {

// The array only borrows the elements: storage belongs to the caller and must neither be resized
// nor destroyed while the array is in use.
Array array2D(std::vector<float>& storage, arrayParaTypeInteger nx, arrayParaTypeInteger ny) {
  storage.resize(nx * ny);
  std::iota(storage.begin(), storage.end(), 1.0f);  // A[i] = i + 1
  Array a{};
  a.dim = 2;
  a.n[0] = nx;
  a.n[1] = ny;
  a.A = storage.data();
  return a;
}

// expected is in the memory order of Matrix3D, dst[0][0] to dst[0][3] first, because the test
// copies it over with memcpy.
struct RotationCase {
  const char* name;
  arrayParaTypeInteger nx, ny;
  float expected[16];
};
void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

class FromRotationMatrix : public ::testing::TestWithParam<RotationCase> {};

TEST_P(FromRotationMatrix, TakesTheThreeByThreeBlockOverAnyMatrix) {
  const RotationCase& rc = GetParam();
  std::vector<float> storage;
  Array a = array2D(storage, rc.nx, rc.ny);
  Matrix3D dst, expected;
  matrixSequence(dst);  // old content must not survive
  // The bit comparison would notice any element left over from before, so the function has to
  // write all sixteen, the corner included.
  dst[3][3] = -0.0f;
  std::memcpy(expected, rc.expected, sizeof expected);
  matrix3DFromRotationMatrix(dst, a);
  EXPECT_MATRIX_BITS(dst, expected);
}

// In five_by_four, dst[1][2] is A[1 + 5 * 2] = A[11], which holds 12. Rows and columns past the
// third are ignored, but the wider row still sets the stride.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FromRotationMatrix,
    ::testing::Values(
        // A = 1..9: dst[x][y] = A[x + 3y].
        RotationCase{"three_by_three", 3, 3, {1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0, 0, 0, 0, 1}},
        // Stride n[0] = 5: A[0..2], A[5..7], A[10..12] (values one above the index).
        RotationCase{"five_by_four", 5, 4, {1, 6, 11, 0, 2, 7, 12, 0, 3, 8, 13, 0, 0, 0, 0, 1}},
        RotationCase{"three_by_seven", 3, 7, {1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0, 0, 0, 0, 1}}),
    ByCaseName());

TEST(FromRotationMatrix, GivesTheTransformThatRotates) {
  // A quarter turn about z as an image: R(row y, column x) = element (x, y).
  std::vector<float> r = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  Array a{};
  a.dim = 2;
  a.n[0] = a.n[1] = 3;
  a.A = r.data();
  Matrix3D m;
  matrix3DFromRotationMatrix(m, a);
  floatVector v;
  // Vector data is allocated here and released by floatVectorFree at the end of the test.
  floatVectorInit(&v, 4);
  const float x[4] = {1, 0, 0, 1};
  for (int i = 0; i < 4; i++) v.data[i] = x[i];
  matrix3DMultiplyVector(&v, m);
  const float y[4] = {0, 1, 0, 1};  // R.x
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_BITS(v.data[i], y[i]);
  floatVectorFree(&v);
}

// Each failure has stored the identity first: an exit handler in the dying
// process turns exit status 1 into 3 if it has not.
Matrix3D gFailed;
// An exit handler takes no arguments, hence the global gFailed. It leaves through _Exit because
// calling exit again from a handler is undefined. Comparing bits also catches a -0.
void exitUnlessIdentity() {
  Matrix3D id;
  matrix3DInit(id);
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++)
      if (floatBits(gFailed[r][c]) != floatBits(id[r][c])) std::_Exit(3);
}

// line is the complete error output, newline included.
struct BadArrayCase {
  arrayParaTypeInteger dim, nx, ny;
  const char* line;
};
void PrintTo(const BadArrayCase& c, std::ostream* os) { *os << c.line; }

class FromRotationMatrixDeathTest : public ::testing::TestWithParam<BadArrayCase> {};

TEST_P(FromRotationMatrixDeathTest, ReportsAndExitsAfterStoringTheIdentity) {
  const BadArrayCase& bc = GetParam();
  // The extra element keeps the storage non-empty for the 0x0 case. The handler is registered
  // inside the statement, so it exists only in the dying child, and gFailed is filled with 1 to 16
  // first so that the identity cannot be there by chance. Eq compares the whole output as plain
  // text, so the parentheses need no escaping.
  M3D_EXPECT_EXIT(
      {
        std::vector<float> storage(bc.nx * bc.ny + 1, 2.0f);
        Array a{};
        a.dim = bc.dim;
        a.n[0] = bc.nx;
        a.n[1] = bc.ny;
        a.A = storage.data();
        matrixSequence(gFailed);
        std::atexit(exitUnlessIdentity);
        matrix3DFromRotationMatrix(gFailed, a);
      },
      ::testing::ExitedWithCode(1), ::testing::Eq(std::string(bc.line)));
}

// Either extent alone being below 3 is enough to be refused, so 2x3 and 3x2 are both listed. The
// 9x1 array has nine elements, yet it fails on its dimension.
INSTANTIATE_TEST_SUITE_P(
    Arrays, FromRotationMatrixDeathTest,
    ::testing::Values(
        BadArrayCase{1, 9, 1, "Dim of array(1) is not two: in matrix3DFromRotationMatrix\n"},
        BadArrayCase{3, 3, 3, "Dim of array(3) is not two: in matrix3DFromRotationMatrix\n"},
        BadArrayCase{0, 3, 3, "Dim of array(0) is not two: in matrix3DFromRotationMatrix\n"},
        // The dimension is checked before the extents.
        BadArrayCase{1, 2, 2, "Dim of array(1) is not two: in matrix3DFromRotationMatrix\n"},
        BadArrayCase{2, 2, 3,
                     "Size of array(2x3) is smaller than 3x3: in matrix3DFromRotationMatrix\n"},
        BadArrayCase{2, 3, 2,
                     "Size of array(3x2) is smaller than 3x3: in matrix3DFromRotationMatrix\n"},
        BadArrayCase{2, 0, 0,
                     "Size of array(0x0) is smaller than 3x3: in matrix3DFromRotationMatrix\n"}));

}  // namespace
