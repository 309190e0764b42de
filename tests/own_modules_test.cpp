// A program may bring its own float-vector module: this one defines
// floatVectorInit and floatVectorFree itself, counting the calls, so that
// libMatrix3DFloatVector.a is never pulled in. The vector transform must take exactly
// one temporary of the vector's size per call and give it back.
#include <cstdlib>
#include <cstring>

#include "bits.h"

namespace {

int gInits = 0, gFrees = 0;
long gLastSize = -1;
floatVector* gLastRecord = nullptr;
float gStorage[4];

}  // namespace

extern "C" floatVector* floatVectorInit(floatVector* vector, long size) {
  gInits++;
  gLastSize = size;
  gLastRecord = vector;
  vector->size = static_cast<unsigned long>(size);
  vector->data = gStorage;  // static storage: a test double, not a heap
  return vector;
}

extern "C" void floatVectorFree(floatVector* vector) {
  gFrees++;
  EXPECT_EQ(vector, gLastRecord) << "freed a record other than the one initialised";
  vector->data = nullptr;
}

namespace {

TEST(OwnFloatVectorModule, OneTemporaryPerCallOfTheVectorsSize) {
  float data[4] = {1, 2, 3, 1};
  floatVector v{4, data};
  Matrix3D m;
  matrixSequence(m);
  for (int call = 1; call <= 3; call++) {
    matrix3DMultiplyVector(&v, m);
    EXPECT_EQ(gInits, call);
    EXPECT_EQ(gFrees, call);
    EXPECT_EQ(gLastSize, 4);
    EXPECT_NE(gLastRecord, &v);  // a record of its own, not the caller's
  }
  matrixSequence(m);
  data[0] = 1, data[1] = 2, data[2] = 3, data[3] = 1;
  matrix3DMultiplyVector(&v, m);
  const float expected[4] = {51, 58, 65, 72};
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_BITS(data[i], expected[i]);
}

// The size check comes before any allocation.
void exitUnlessNothingAllocated() {
  if (gInits != 0 || gFrees != 0) std::_Exit(3);
}

void transformVectorOfThree() {
  gInits = gFrees = 0;
  std::atexit(exitUnlessNothingAllocated);
  float data[3] = {1, 2, 3};
  floatVector v{3, data};
  Matrix3D m;
  matrix3DInit(m);
  matrix3DMultiplyVector(&v, m);
}

TEST(OwnFloatVectorModuleDeathTest, WrongSizeAllocatesNothing) {
  M3D_EXPECT_EXIT(
      transformVectorOfThree(), ::testing::ExitedWithCode(1),
      ::testing::Eq(std::string("Vector size is wrong in matrix3DMutliplyVector: 3\n")));
}

}  // namespace
