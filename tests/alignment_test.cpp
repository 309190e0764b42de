// Every operation on matrices and vector data that lie 4, 8 or 12 bytes past
// a 16-byte boundary, as in struct { float scale; Matrix3D m; }: the caller
// may keep them at any address a float may have, and gets the same bits as
// from aligned storage (NaN payloads included).
#include <cstdio>
#include <cstring>
#include <string>

#include "bits.h"
#include "reference.h"  // HardFloats
#include "streams.h"

namespace {

// Room for three matrices (and a few floats of slack), each starting
// `offset` bytes past a 64-byte boundary.
struct Storage {
  alignas(64) float block[3][32];
  float (*at(int which, int offset))[4] {
    return reinterpret_cast<float(*)[4]>(&block[which][offset / 4]);
  }
};

class Unaligned : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    HardFloats hard(0x5eed + static_cast<uint32_t>(GetParam()));
    hard.fill(a_);
    hard.fill(b_);
    a = store_.at(0, GetParam());
    b = store_.at(1, GetParam());
    std::memcpy(a, a_, sizeof a_);
    std::memcpy(b, b_, sizeof b_);
    ASSERT_NE(reinterpret_cast<uintptr_t>(a) % 16, 0u);
  }
  Storage store_;
  alignas(16) Matrix3D a_;  // aligned copies
  alignas(16) Matrix3D b_;
  float (*a)[4] = nullptr;
  float (*b)[4] = nullptr;
};

TEST_P(Unaligned, ConstructionAndCopy) {
  Matrix3D identity;
  matrix3DInit(identity);
  matrix3DInit(a);
  EXPECT_MATRIX_BITS(a, identity);
  matrix3DCopy(a, b_);
  EXPECT_MATRIX_BITS(a, b_);
  matrix3DCopy(b_, a);
  matrix3DTranslationSet(a, 1, 2, 3, 1);
  matrix3DTranslationSet(identity, 1, 2, 3, 1);
  EXPECT_MATRIX_BITS(a, identity);
}

TEST_P(Unaligned, Products) {
  alignas(16) Matrix3D expected;
  matrix3DCopy(expected, a_);
  matrix3DMultiply(expected, b_);
  matrix3DMultiply(a, b);
  EXPECT_MATRIX_BITS(a, expected);
  EXPECT_MATRIX_BITS(b, b_);
  std::memcpy(a, a_, sizeof a_);
  matrix3DMultiplyInv(a, b);
  EXPECT_MATRIX_BITS(b, expected);
  EXPECT_MATRIX_BITS(a, a_);
}

TEST_P(Unaligned, VectorTransform) {
  float* data = &store_.block[2][GetParam() / 4];
  const float in[4] = {1.5f, -2.0f, 0.25f, 1.0f};
  std::memcpy(data, in, sizeof in);
  floatVector v = {4, data};
  alignas(16) float expected[4] = {in[0], in[1], in[2], in[3]};
  floatVector aligned = {4, expected};
  matrix3DMultiplyVector(&aligned, a_);
  matrix3DMultiplyVector(&v, a);
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_BITS(data[i], expected[i]) << "component " << i;
}

TEST_P(Unaligned, Inverse) {
  alignas(16) Matrix3D expected;
  matrix3DCopy(expected, a_);
  matrix3DInverse(expected);
  matrix3DInverse(a);
  EXPECT_MATRIX_BITS(a, expected);
}

TEST_P(Unaligned, RotationImport) {
  float* elements = &store_.block[2][GetParam() / 4];
  for (int i = 0; i < 9; i++) elements[i] = static_cast<float>(i + 1);
  Array array = {2, {3, 3, 0, 0, 0}, elements};
  matrix3DFromRotationMatrix(a, array);
  alignas(16) Matrix3D expected;
  matrixFromList(expected, {1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0, 0, 0, 0, 1});
  EXPECT_MATRIX_BITS(a, expected);
}

TEST_P(Unaligned, FileWriteAndRead) {
  matrixSequence(a);
  matrixSequence(a_);
  FILE* written = streamWith("");
  matrix3DFileWrite(written, a);
  const std::string text = streamContent(written);
  std::fclose(written);
  EXPECT_EQ(text, writtenText(a_));
  FILE* in = streamWith(text);
  matrix3DFileRead(in, b);
  std::fclose(in);
  // The file carries the linear part and the translation; the reader sets
  // the fourth element of each group as the identity has it.
  for (int r = 0; r < 4; r++) a_[r][3] = r == 3 ? 1.0f : 0.0f;
  EXPECT_MATRIX_BITS(b, a_);
}

// The rotations, the array calls and the lossless writer, as callers that
// keep their matrices in records use them.
TEST_P(Unaligned, RotationsArraysAndExactWrite) {
  alignas(16) Matrix3D expected;
  matrix3DCopy(expected, a_);
  matrix3DRotationSet(expected, 1, 2, 3, 40, 0);
  matrix3DRotationSet(a, 1, 2, 3, 40, 0);
  EXPECT_MATRIX_BITS(a, expected);
  matrix3DEulerSet(expected, "ZYX", 10, 20, 30, 0);
  matrix3DEulerSet(a, "ZYX", 10, 20, 30, 0);
  EXPECT_MATRIX_BITS(a, expected);
  alignas(16) float q[4];
  float* unalignedQ = &store_.block[2][GetParam() / 4];
  matrix3DQuaternionGet(expected, q);
  matrix3DQuaternionGet(a, unalignedQ);
  for (int k = 0; k < 4; k++) EXPECT_FLOAT_BITS(unalignedQ[k], q[k]);
  matrix3DInterpolate(b, a, a, 0.5f);
  matrix3DInterpolate(b_, expected, expected, 0.5f);
  EXPECT_MATRIX_BITS(b, b_);
  matrix3DOrthonormalize(a);
  matrix3DOrthonormalize(expected);
  EXPECT_MATRIX_BITS(a, expected);
  // Three points through the matrix, in place in the record's tail.
  float* points = &store_.block[2][GetParam() / 4];
  alignas(16) float alignedPoints[9];
  for (int i = 0; i < 9; i++) points[i] = alignedPoints[i] = static_cast<float>(i) - 4.5f;
  matrix3DMultiplyPoints(a, points, points, 3);
  matrix3DMultiplyPoints(expected, alignedPoints, alignedPoints, 3);
  for (int i = 0; i < 9; i++) EXPECT_FLOAT_BITS(points[i], alignedPoints[i]);
  // One child, in place: b is a record's matrix, b_ its aligned copy.
  Matrix3D* child = reinterpret_cast<Matrix3D*>(b);
  matrix3DMultiplyEach(child, a, child, 1);
  matrix3DMultiplyEach(&b_, expected, &b_, 1);
  EXPECT_MATRIX_BITS(b, b_);
  FILE* written = streamWith("");
  matrix3DFileWriteExact(written, a);
  EXPECT_EQ(streamContent(written), writtenExactText(expected));
  std::fclose(written);
}

// The 4x4 text, the strict reader and the checked orthonormalisation on a
// record's matrix.
TEST_P(Unaligned, FourByFourTextAndCheckedForms) {
  for (int r = 0; r < 4; r++) a[r][3] = a_[r][3] = r == 3 ? 1.0f : 0.0f;  // an affine H
  FILE* stream = streamWith("");
  matrix3DHomogeneousWrite(stream, a);
  const std::string text = streamContent(stream);
  FILE* aligned = streamWith("");
  matrix3DHomogeneousWrite(aligned, a_);
  EXPECT_EQ(text, streamContent(aligned));
  std::fclose(aligned);
  char message[256];
  EXPECT_EQ(matrix3DHomogeneousReadChecked(stream, b, message, sizeof message), 0) << message;
  std::fclose(stream);
  EXPECT_MATRIX_NUMBERS(b, a_);
  FILE* file = streamWith(writtenExactText(a_));
  matrix3DCopy(b, b_);
  alignas(16) Matrix3D expected;
  EXPECT_EQ(matrix3DFileReadStrictChecked(file, b, message, sizeof message),
            matrix3DFileReadChecked(file, expected, message, sizeof message));
  std::fclose(file);
  EXPECT_MATRIX_BITS(b, expected);
  matrix3DEulerSet(a, "ZYX", 10, 20, 30, 0);
  a[1][2] *= 1.001f;
  matrix3DCopy(expected, a);
  matrix3DOrthonormalize(expected);
  EXPECT_EQ(matrix3DOrthonormalizeChecked(a, message, sizeof message), 0) << message;
  EXPECT_MATRIX_BITS(a, expected);
}

// The general inverse, the description and a checked array call on a
// record's matrix: the same status, bits and text as on aligned storage.
TEST_P(Unaligned, GeneralInverseDescribeAndCheckedArrays) {
  char message[MATRIX3D_MESSAGE_SIZE], expectedMessage[MATRIX3D_MESSAGE_SIZE];
  alignas(16) Matrix3D expected;
  for (const bool wellConditioned : {false, true}) {
    if (wellConditioned) {
      matrix3DEulerSet(a_, "xyz", 10, 20, 30, 0), a_[1][0] = 3;  // sheared, invertible
      matrix3DTranslationSet(a_, 1, -2, 0.5f, 0);
      matrix3DCopy(a, a_);
    }
    matrix3DCopy(expected, a_);
    const int status = matrix3DInverseAffineChecked(expected, expectedMessage, sizeof message);
    EXPECT_EQ(matrix3DInverseAffineChecked(a, message, sizeof message), status);
    EXPECT_STREQ(message, expectedMessage);
    EXPECT_MATRIX_BITS(a, expected);
    if (wellConditioned) {
      EXPECT_EQ(status, 0) << expectedMessage;
    }
  }
  char text[2048], expectedText[2048];
  const char* const kSequences[] = {"ZYX", "zxz"};
  ASSERT_EQ(matrix3DDescribeChecked(a, kSequences, 2, text, sizeof text, nullptr, message,
                                    sizeof message),
            0);
  ASSERT_EQ(matrix3DDescribeChecked(expected, kSequences, 2, expectedText, sizeof expectedText,
                                    nullptr, message, sizeof message),
            0);
  EXPECT_STREQ(text, expectedText);
  float* points = &store_.block[2][GetParam() / 4];
  alignas(16) float alignedPoints[6];
  for (int i = 0; i < 6; i++) points[i] = alignedPoints[i] = static_cast<float>(i) * 1.5f - 2;
  EXPECT_EQ(matrix3DMultiplyDirectionsChecked(a, points, points, 2, message, sizeof message), 0);
  matrix3DMultiplyDirections(expected, alignedPoints, alignedPoints, 2);
  for (int i = 0; i < 6; i++) EXPECT_FLOAT_BITS(points[i], alignedPoints[i]);
}

// The rotation builders' vector stores (SSE2 pairs, the quaternion's AVX2
// path), the rotation vector, the Euler get that reports gimbal lock and
// the inverse that picks its kind, on a record's matrix: the bits and
// statuses of aligned storage, the fourth row kept in mode 0.
TEST_P(Unaligned, RotationBuildersAndInverseTransform) {
  alignas(16) Matrix3D expected;
  const auto same = [&](const char* what) {
    EXPECT_EQ(std::memcmp(a, expected, sizeof expected), 0) << what;
  };
  for (const long mode : {0L, 1L}) {
    matrix3DCopy(expected, a_), matrix3DCopy(a, a_);
    matrix3DQuaternionSet(expected, 0.5f, -0.25f, 2, 1, mode);
    matrix3DQuaternionSet(a, 0.5f, -0.25f, 2, 1, mode);
    same("quaternionSet");
    matrix3DQuaternionSet(expected, 1, 1, 1, 1, mode);  // its exact path
    matrix3DQuaternionSet(a, 1, 1, 1, 1, mode);
    same("quaternionSet, exact path");
    matrix3DRotationSetRadians(expected, 1, 1, 1, 2.0943952f, mode);
    matrix3DRotationSetRadians(a, 1, 1, 1, 2.0943952f, mode);
    same("rotationSetRadians");
    matrix3DRotationVectorSet(expected, 0.3f, -1, 2, mode);
    matrix3DRotationVectorSet(a, 0.3f, -1, 2, mode);
    same("rotationVectorSet");
    matrix3DEulerSet(expected, "ZYX", -135, -90, -135, mode);  // a composite turn, exact
    matrix3DEulerSet(a, "ZYX", -135, -90, -135, mode);
    same("eulerSet");
  }
  float angles[3], alignedAngles[3];
  int locked = -1, alignedLocked = -2;
  ASSERT_EQ(matrix3DEulerGetLockChecked(a, "ZYX", angles, &locked, nullptr, 0), 0);
  ASSERT_EQ(matrix3DEulerGetLockChecked(expected, "ZYX", alignedAngles, &alignedLocked, nullptr, 0),
            0);
  EXPECT_EQ(locked, alignedLocked);
  for (int k = 0; k < 3; k++) EXPECT_FLOAT_BITS(angles[k], alignedAngles[k]);
  char message[MATRIX3D_MESSAGE_SIZE], expectedMessage[MATRIX3D_MESSAGE_SIZE];
  for (const bool scaled : {false, true}) {  // the rigid bits, then the general ones
    if (scaled) expected[0][0] *= 2, a[0][0] *= 2;
    const int status = matrix3DInverseTransformChecked(expected, expectedMessage, sizeof message);
    EXPECT_EQ(matrix3DInverseTransformChecked(a, message, sizeof message), status);
    same(scaled ? "inverseTransform, scaled" : "inverseTransform, rotation");
  }
}

// The far points, normals and the picture read the matrix where it lies.
TEST_P(Unaligned, FarPointsNormalsAndDrawing) {
  const double points[6] = {500000.12, 4400000.34, 100.5, 500123.45, 4400456.78, 101.25};
  const double origin[3] = {500000, 4400000, 100};
  double images[6], alignedImages[6];
  ASSERT_EQ(
      matrix3DMultiplyPointsFromOriginChecked(a_, origin, points, alignedImages, 2, nullptr, 0), 0);
  ASSERT_EQ(matrix3DMultiplyPointsFromOriginChecked(a, origin, points, images, 2, nullptr, 0), 0);
  EXPECT_EQ(std::memcmp(images, alignedImages, sizeof images), 0) << "fromOrigin";
  const float normals[6] = {0, 0, 1, 0.6f, 0.8f, 0};
  float mapped[6], alignedMapped[6];
  char message[MATRIX3D_MESSAGE_SIZE], alignedMessage[MATRIX3D_MESSAGE_SIZE];
  const int status =
      matrix3DMultiplyNormalsChecked(a_, normals, alignedMapped, 2, alignedMessage, sizeof message);
  EXPECT_EQ(matrix3DMultiplyNormalsChecked(a, normals, mapped, 2, message, sizeof message), status);
  if (status == 0) EXPECT_EQ(std::memcmp(mapped, alignedMapped, sizeof mapped), 0) << "normals";
  if (status != 0) EXPECT_STREQ(message, alignedMessage);
  matrix3DDrawOptions options;
  matrix3DDrawOptionsInit(&options);
  std::string svg[2];
  int drawn[2];
  for (int k = 0; k < 2; k++) {
    // The pose's 64 bytes at an odd offset inside the caller's array, and aligned.
    const Matrix3D* poses = k == 0 ? static_cast<const Matrix3D*>(static_cast<void*>(a)) : &b_;
    if (k == 1) std::memcpy(b_, a_, sizeof b_);
    size_t length = 0;
    drawn[k] =
        matrix3DDrawSVGChecked(poses, 1, &options, nullptr, 0, &length, message, sizeof message);
    if (drawn[k] != 0) continue;
    svg[k].resize(length + 1);
    ASSERT_EQ(matrix3DDrawSVGChecked(poses, 1, &options, &svg[k][0], length + 1, &length, message,
                                     sizeof message),
              0);
  }
  EXPECT_EQ(drawn[0], drawn[1]);
  EXPECT_EQ(svg[0], svg[1]) << "drawing";
}

INSTANTIATE_TEST_SUITE_P(Offsets, Unaligned, ::testing::Values(4, 8, 12),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Offset" + std::to_string(info.param);
                         });

}  // namespace
