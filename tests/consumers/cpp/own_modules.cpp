// A program that brings its own float-vector module, linked with
// Matrix3D::Matrix3D and Matrix3D::String only: the library's vector
// transform must use this module.
#include <cstdio>

#include "Matrix3D.h"

namespace {
int gInits = 0;
float gStorage[4];
}  // namespace

extern "C" floatVector* floatVectorInit(floatVector* vector, long size) {
  gInits++;
  vector->size = static_cast<unsigned long>(size);
  vector->data = gStorage;
  return vector;
}

extern "C" void floatVectorFree(floatVector* vector) {
  vector->size = 0;
  vector->data = nullptr;
}

int main() {
  Matrix3D shift;
  matrix3DTranslationSet(shift, 1.0f, 2.0f, 3.0f, 1);
  float data[4] = {0, 0, 0, 1};
  floatVector v{4, data};
  matrix3DMultiplyVector(&v, shift);
  const bool ok = gInits == 1 && data[0] == 1.0f && data[1] == 2.0f && data[2] == 3.0f;
  std::printf("own float-vector module: %s\n", ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
