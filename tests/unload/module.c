/* A loadable module with Matrix3D's static archives linked into it. */
#include "Matrix3D.h"

float unloadModuleShiftedX(float x) {
  Matrix3D shift;
  floatVector v;
  float image;
  matrix3DTranslationSet(shift, 1.0f, 2.0f, 3.0f, 1);
  floatVectorInit(&v, 4);
  v.data[0] = x, v.data[1] = 0, v.data[2] = 0, v.data[3] = 1;
  matrix3DMultiplyVector(&v, shift);
  image = v.data[0];
  floatVectorFree(&v);
  return image;
}

/* Fills the calling thread's spare blocks: eight vectors taken, then given back. */
void unloadModuleKeepBlocks(void) {
  floatVector v[8];
  int i;
  for (i = 0; i < 8; i++) floatVectorInit(&v[i], 4);
  for (i = 0; i < 8; i++) floatVectorFree(&v[i]);
}
