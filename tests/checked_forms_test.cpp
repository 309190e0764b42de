// The checked forms: each refuses what its exiting form refuses, with the
// same line, and leaves every output as it was; on input both take, they
// give the same bits.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Matrix3D.h"
#include "support/bits.h"
#include "support/regex_text.h"

namespace {

// What a call may write, filled with a pattern so that any write shows
// (the bytes compared end with data: the padding after it is not set).
struct Outputs {
  // Member order matters: bytes() copies from the start of the object to the end of data, so a new
  // array is only watched if it stands before data. v comes after it and is not compared.
  Matrix3D m;
  Matrix3D many[2];
  float floats[8];
  float data[5];
  floatVector v;
  Outputs() {
    matrixSequence(m);
    for (auto& x : many) matrixSequence(x);
    for (int k = 0; k < 8; k++) floats[k] = 0.5f + k;
    for (int k = 0; k < 5; k++) data[k] = 2.0f + k;
    // Size 3 is wrong on purpose: the "vector of three" row passes v as it stands and expects the
    // refusal to quote that 3.
    v.size = 3;
    // v points into this same object, so a copied Outputs would still refer to the data of its
    // source. The rows therefore take it by reference.
    v.data = data;
  }
  std::vector<unsigned char> bytes() const {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(this);
    // With 4-byte floats and 64-byte matrices this is 64 + 128 + 32 + 20 = 244 bytes.
    return std::vector<unsigned char>(p, p + offsetof(Outputs, data) + sizeof data);
  }
};

// One row of the table: the same refused call in both forms. The first test runs checked and looks
// for fragment in its line; the death test takes the whole line from checked and expects exiting
// to print it.
struct Refused {
  const char* name;
  // Gets the message buffer and its size, and returns the status, which has to be 1. It runs three
  // times on one Outputs, so whatever it changes to set up its case it must put back itself.
  std::function<int(Outputs&, char*, size_t)> checked;
  // Left null where there is no exiting call to compare with; the death test then skips the row.
  std::function<void(Outputs&)> exiting;
  const char* fragment;  // a part of the line, so that the table says what it refuses
};

// Wraps a without copying it, so the floats must outlive the result. Fields not set here are zero
// from the braces.
Array arrayOf(int dim, arrayParaTypeInteger n0, arrayParaTypeInteger n1, float* a) {
  Array r{};
  r.dim = dim;
  r.n[0] = n0;
  r.n[1] = n1;
  r.A = a;
  return r;
}

// The smallest count whose size in bytes no longer fits size_t. With 64-byte matrices and a 64-bit
// size_t it is 2^58, and 2^58 * 64 wraps to exactly 0, so a check made on the product after
// multiplying would see nothing large.
const size_t kHugeMatrices = SIZE_MAX / sizeof(Matrix3D) + 1;

const std::vector<Refused>& refusedCalls() {
  // Built once, at the first call, and shared by both tests. The lambdas capture nothing, so a row
  // can depend only on the Outputs handed to it.
  static const std::vector<Refused> calls = {
      {"zero axis",
       [](Outputs& o, char* s, size_t n) {
         return matrix3DRotationSetChecked(o.m, 0, 0, 0, 30, 1, s, n);
       },
       [](Outputs& o) { matrix3DRotationSet(o.m, 0, 0, 0, 30, 1); },
       "Axis (0, 0, 0) is zero or not finite: in matrix3DRotationSet"},
      {"infinite axis, radians",
       [](Outputs& o, char* s, size_t n) {
         return matrix3DRotationSetRadiansChecked(o.m, 1, kInf, 0, 1, 0, s, n);
       },
       [](Outputs& o) { matrix3DRotationSetRadians(o.m, 1, kInf, 0, 1, 0); },
       "in matrix3DRotationSetRadians"},
      {"NaN rotation vector",
       [](Outputs& o, char* s, size_t n) {
         return matrix3DRotationVectorSetChecked(o.m, 1, kNaN, 0, 1, s, n);
       },
       [](Outputs& o) { matrix3DRotationVectorSet(o.m, 1, kNaN, 0, 1); },
       "Rotation vector (1, nan, 0) is not finite: in matrix3DRotationVectorSet"},
      {"infinite rotation vector, degrees",
       [](Outputs& o, char* s, size_t n) {
         return matrix3DRotationVectorSetDegreesChecked(o.m, 0, 0, -kInf, 0, s, n);
       },
       [](Outputs& o) { matrix3DRotationVectorSetDegrees(o.m, 0, 0, -kInf, 0); },
       "is not finite: in matrix3DRotationVectorSetDegrees"},
      {"rotation vector longer than a float",
       [](Outputs& o, char* s, size_t n) {
         // Each component is finite, so a test of the components alone would let this through; the
         // length, about 1.41 * FLT_MAX, is what a float cannot hold.
         return matrix3DRotationVectorSetChecked(o.m, FLT_MAX, -FLT_MAX, 0, 1, s, n);
       },
       [](Outputs& o) { matrix3DRotationVectorSet(o.m, FLT_MAX, -FLT_MAX, 0, 1); },
       "which would overflow a float: in matrix3DRotationVectorSet"},
      {"NaN quaternion",
       [](Outputs& o, char* s, size_t n) {
         return matrix3DQuaternionSetChecked(o.m, 1, kNaN, 0, 0, 1, s, n);
       },
       [](Outputs& o) { matrix3DQuaternionSet(o.m, 1, kNaN, 0, 0, 1); },
       "is zero or not finite: in matrix3DQuaternionSet"},
      {"zero quaternion",
       [](Outputs& o, char* s, size_t n) {
         // The negative zero still counts as zero, and its sign must survive into the line: the
         // fragment ends in "z -0".
         return matrix3DQuaternionSetChecked(o.m, 0, 0, 0, -0.0f, 0, s, n);
       },
       [](Outputs& o) { matrix3DQuaternionSet(o.m, 0, 0, 0, -0.0f, 0); },
       "Quaternion (w 0, x 0, y 0, z -0)"},
      {"mixed-case sequence",
       [](Outputs& o, char* s, size_t n) {
         return matrix3DEulerSetChecked(o.m, "ZYx", 1, 2, 3, 1, s, n);
       },
       [](Outputs& o) { matrix3DEulerSet(o.m, "ZYx", 1, 2, 3, 1); },
       "Euler sequence \"ZYx\" is not three axes"},
      {"null sequence",
       [](Outputs& o, char* s, size_t n) {
         return matrix3DEulerSetChecked(o.m, nullptr, 1, 2, 3, 1, s, n);
       },
       [](Outputs& o) { matrix3DEulerSet(o.m, nullptr, 1, 2, 3, 1); }, "Euler sequence \"(null)\""},
      {"axis twice, get",
       [](Outputs& o, char* s, size_t n) {
         return matrix3DEulerGetChecked(o.m, "zzx", o.floats, s, n);
       },
       [](Outputs& o) { matrix3DEulerGet(o.m, "zzx", o.floats); }, "in matrix3DEulerGet"},
      {"axis twice, get with the lock",
       [](Outputs& o, char* s, size_t n) {
         // The flag is a local that the snapshot of Outputs cannot see, so it is checked here. It
         // starts at 7, a value unlike a plain 0 or 1, and any change turns the status into -1,
         // which fails the test.
         int locked = 7;
         const int status = matrix3DEulerGetLockChecked(o.m, "zzx", o.floats, &locked, s, n);
         return locked == 7 ? status : -1;  // the flag kept too
       },
       [](Outputs& o) { matrix3DEulerGet(o.m, "zzx", o.floats); }, "in matrix3DEulerGet"},
      {"infinite fraction",
       [](Outputs& o, char* s, size_t n) {
         return matrix3DInterpolateChecked(o.m, o.many[0], o.many[1], -kInf, s, n);
       },
       nullptr,  // matrix3DInterpolate gives NaN
       "Fraction t (-inf) is not finite: in matrix3DInterpolate"},
      {"singular block",
       [](Outputs& o, char* s, size_t n) { return matrix3DOrthonormalizeChecked(o.many[0], s, n); },
       [](Outputs& o) { matrix3DOrthonormalize(o.many[0]); }, "in matrix3DOrthonormalize"},
      {"singular block, general inverse",
       [](Outputs& o, char* s, size_t n) { return matrix3DInverseAffineChecked(o.many[0], s, n); },
       [](Outputs& o) { matrix3DInverseAffine(o.many[0]); }, "in matrix3DInverseAffine"},
      {"singular block, inverse",
       [](Outputs& o, char* s, size_t n) {
         // The expected line names matrix3DInverseAffine, not the function called here; both forms
         // must agree on that.
         return matrix3DInverseTransformChecked(o.many[0], s, n);
       },
       [](Outputs& o) { matrix3DInverseTransform(o.many[0]); }, "in matrix3DInverseAffine"},
      {"zero block, general inverse",
       [](Outputs& o, char* s, size_t n) {
         // Only the 3x3 block is cleared, and the status is kept while the pattern is put back:
         // otherwise the zeros would differ from the snapshot taken before the call.
         for (int c = 0; c < 3; c++)
           for (int r = 0; r < 3; r++) o.many[1][c][r] = 0;
         const int status = matrix3DInverseAffineChecked(o.many[1], s, n);
         matrixSequence(o.many[1]);
         return status;
       },
       nullptr, "Linear block is singular: in matrix3DInverseAffine"},
      {"infinite translation, general inverse",
       [](Outputs& o, char* s, size_t n) {
         // Set anew on each run, because the refill two lines down removes it again so that the
         // snapshot still matches.
         o.many[1][3][2] = kInf;
         const int status = matrix3DInverseAffineChecked(o.many[1], s, n);
         matrixSequence(o.many[1]);
         return status;
       },
       nullptr, "Matrix is not finite: in matrix3DInverseAffine"},
      {"vector of three",
       [](Outputs& o, char* s, size_t n) { return matrix3DMultiplyVectorChecked(&o.v, o.m, s, n); },
       [](Outputs& o) { matrix3DMultiplyVector(&o.v, o.m); },
       "Vector size is wrong in matrix3DMutliplyVector: 3"},
      {"one-dimensional array",
       [](Outputs& o, char* s, size_t n) {
         // Nine elements would be enough for a 3x3 matrix, so it is the dimension count that is
         // refused. o.floats holds only eight numbers, so the refusal has to come before the
         // elements are read.
         return matrix3DFromRotationMatrixChecked(o.m, arrayOf(1, 9, 1, o.floats), s, n);
       },
       [](Outputs& o) { matrix3DFromRotationMatrix(o.m, arrayOf(1, 9, 1, o.floats)); },
       "Dim of array(1) is not two: in matrix3DFromRotationMatrix"},
      {"2x3 array",
       [](Outputs& o, char* s, size_t n) {
         return matrix3DFromRotationMatrixChecked(o.m, arrayOf(2, 2, 3, o.floats), s, n);
       },
       [](Outputs& o) { matrix3DFromRotationMatrix(o.m, arrayOf(2, 2, 3, o.floats)); },
       "Size of array(2x3) is smaller than 3x3"},
      {"null points",
       [](Outputs& o, char* s, size_t n) {
         return matrix3DMultiplyPointsChecked(o.m, nullptr, o.floats, 1, s, n);
       },
       [](Outputs& o) { matrix3DMultiplyPoints(o.m, nullptr, o.floats, 1); },
       "Null array in matrix3DMultiplyPoints"},
      {"directions overflowing size_t",
       [](Outputs& o, char* s, size_t n) {
         // SIZE_MAX items of more than one byte each cannot be counted in bytes by a size_t. The
         // arrays are far shorter, so the count must be refused before the loop starts.
         return matrix3DMultiplyDirectionsChecked(o.m, o.floats, o.floats, SIZE_MAX, s, n);
       },
       [](Outputs& o) { matrix3DMultiplyDirections(o.m, o.floats, o.floats, SIZE_MAX); },
       "is too large in matrix3DMultiplyDirections: its bytes overflow size_t"},
      {"null vectors out",
       [](Outputs& o, char* s, size_t n) {
         return matrix3DMultiplyVectorsChecked(o.m, o.floats, nullptr, 2, s, n);
       },
       [](Outputs& o) { matrix3DMultiplyVectors(o.m, o.floats, nullptr, 2); },
       "Null array in matrix3DMultiplyVectors"},
      {"many overflowing size_t",
       [](Outputs& o, char* s, size_t n) {
         // The same array serves as both inputs and the output, so a single product written before
         // the count is checked would show in the snapshot.
         return matrix3DMultiplyManyChecked(o.many, o.many, o.many, kHugeMatrices, s, n);
       },
       [](Outputs& o) { matrix3DMultiplyMany(o.many, o.many, o.many, kHugeMatrices); },
       "too large in matrix3DMultiplyMany"},
      {"each with a null parent",
       [](Outputs& o, char* s, size_t n) {
         return matrix3DMultiplyEachChecked(o.many, nullptr, o.many, 2, s, n);
       },
       [](Outputs& o) { matrix3DMultiplyEach(o.many, nullptr, o.many, 2); },
       "Null array in matrix3DMultiplyEach"},
  };
  return calls;
}

// A block with an exactly dependent row, for the orthonormalize case.
void makeSingular(Outputs& o) {
  // Makes the third vector of the block the sum of the first two. The orthonormalize row and both
  // inverse rows on many[0] depend on it, so each test must call this before running the table.
  for (int r = 0; r < 3; r++) o.many[0][2][r] = o.many[0][0][r] + o.many[0][1][r];
}

TEST(CheckedForms, RefuseWithTheLineAndWriteNothing) {
  for (const Refused& call : refusedCalls()) {
    SCOPED_TRACE(call.name);
    Outputs o;
    makeSingular(o);
    // Taken after makeSingular, so that its changes are part of the state to be kept.
    const std::vector<unsigned char> before = o.bytes();
    char message[MATRIX3D_MESSAGE_SIZE];
    // Filled without a terminator, so the text read below, ending included, has to come from the
    // call.
    std::memset(message, 'x', sizeof message);
    EXPECT_EQ(call.checked(o, message, sizeof message), 1);
    EXPECT_NE(std::string(message).find(call.fragment), std::string::npos) << message;
    // The line comes without its newline; the exiting form adds one, as the death test's pattern
    // shows.
    EXPECT_EQ(std::strchr(message, '\n'), nullptr);
    EXPECT_EQ(o.bytes(), before);
    // No buffer at all, and one too small: the same status, the line cut.
    EXPECT_EQ(call.checked(o, nullptr, 0), 1);
    char cut[8];
    EXPECT_EQ(call.checked(o, cut, sizeof cut), 1);
    // Seven characters and the terminator fit: "Axis (0, 0, 0) is zero..." is cut to "Axis (0".
    EXPECT_EQ(std::string(cut), std::string(message).substr(0, sizeof cut - 1));
    EXPECT_EQ(o.bytes(), before);
  }
}

TEST(CheckedFormsDeathTest, ExitingFormsPrintTheSameLine) {
  for (const Refused& call : refusedCalls()) {
    if (!call.exiting) continue;
    SCOPED_TRACE(call.name);
    Outputs o;
    makeSingular(o);
    char message[MATRIX3D_MESSAGE_SIZE];
    // The checked form runs first to supply the expected text. As it leaves o unchanged, the
    // exiting form then meets the same input.
    call.checked(o, message, sizeof message);
    // The message is escaped because it holds parentheses and dots that a pattern would read as
    // operators. The anchors allow nothing before the line or after its newline.
    M3D_EXPECT_EXIT(call.exiting(o), ::testing::ExitedWithCode(1), "^" + escaped(message) + "\n$");
  }
}

// A sequence longer than any buffer is quoted whole by the exiting form
// and cut by the checked one.
TEST(CheckedFormsDeathTest, LongSequencesAreQuotedWhole) {
  // Must stay long enough for the whole line to overflow MATRIX3D_MESSAGE_SIZE; if that constant
  // grows past it, the length check below fails. A run of Q needs no escaping in the pattern.
  const std::string sequence(400, 'Q');
  Matrix3D m;
  matrix3DInit(m);
  char message[MATRIX3D_MESSAGE_SIZE];
  EXPECT_EQ(matrix3DEulerSetChecked(m, sequence.c_str(), 0, 0, 0, 1, message, sizeof message), 1);
  EXPECT_EQ(std::strlen(message), sizeof message - 1);
  M3D_EXPECT_EXIT(matrix3DEulerSet(m, sequence.c_str(), 0, 0, 0, 1), ::testing::ExitedWithCode(1),
                  "\"" + sequence + "\" is not three axes .*: in matrix3DEulerSet\n$");
}

// Input that both forms take: the same bits, status 0, an empty message.
TEST(CheckedForms, AcceptedInputGivesTheExitingFormsBits) {
  // Infinite and NaN angles belong here: the rotation and Euler setters refuse a bad axis or
  // sequence, but take any of these angles.
  const float angles[] = {0, 30, -90, 1e-3f, 123.456f, kInf, kNaN};
  for (float a : angles) {
    Matrix3D want, got;
    // Starts non-empty, so the comparison with "" shows that an accepted call clears the buffer.
    char message[MATRIX3D_MESSAGE_SIZE] = "x";
    // Both matrices start from the same pattern, so entries that a call leaves alone also compare
    // equal instead of holding indeterminate values.
    matrixSequence(want);
    matrixSequence(got);
    matrix3DRotationSet(want, 1, -2, 0.5f, a, 0);
    EXPECT_EQ(matrix3DRotationSetChecked(got, 1, -2, 0.5f, a, 0, message, sizeof message), 0);
    EXPECT_MATRIX_BITS(got, want);
    EXPECT_STREQ(message, "");
    matrix3DRotationSetRadians(want, 0, 0, 3, a, 1);
    EXPECT_EQ(matrix3DRotationSetRadiansChecked(got, 0, 0, 3, a, 1, message, sizeof message), 0);
    EXPECT_MATRIX_BITS(got, want);
    // Here a is a component of the quaternion, not an angle, and a component that is not finite is
    // refused; the exiting form would end the test program. Zero is fine, as the other components
    // are not all zero.
    if (std::isfinite(a)) {
      matrix3DQuaternionSet(want, a, 0.25f, -1, 2, 0);
      EXPECT_EQ(matrix3DQuaternionSetChecked(got, a, 0.25f, -1, 2, 0, message, sizeof message), 0);
      EXPECT_MATRIX_BITS(got, want);
    }
    matrix3DEulerSet(want, "zxz", a, 2 * a, 7, 1);
    EXPECT_EQ(matrix3DEulerSetChecked(got, "zxz", a, 2 * a, 7, 1, message, sizeof message), 0);
    EXPECT_MATRIX_BITS(got, want);
    float wantAngles[3], gotAngles[3];
    matrix3DEulerGet(want, "YXZ", wantAngles);
    EXPECT_EQ(matrix3DEulerGetChecked(want, "YXZ", gotAngles, message, sizeof message), 0);
    // Compared as bits because == would reject equal NaNs and would accept 0 for -0.
    for (int k = 0; k < 3; k++) EXPECT_FLOAT_BITS(gotAngles[k], wantAngles[k]);
  }
  Matrix3D a, b, want, got;
  matrix3DRotationSet(a, 1, 2, 3, 40, 1);
  matrix3DRotationSet(b, -1, 0, 3, 170, 1);
  // The last argument is 0 here, unlike in the two calls above, so that the rotation just stored
  // in b is kept and the poses differ in both rotation and shift.
  matrix3DTranslationSet(b, 5, -6, 7, 0);
  // Fractions outside 0 to 1 are accepted, even 1e30; only one that is not finite is refused.
  for (float t : {0.0f, 0.3f, 1.0f, -2.5f, 1e30f}) {
    matrix3DInterpolate(want, a, b, t);
    // No message buffer is needed on the accepting path either.
    EXPECT_EQ(matrix3DInterpolateChecked(got, a, b, t, nullptr, 0), 0);
    EXPECT_MATRIX_BITS(got, want);
  }
}

}  // namespace
