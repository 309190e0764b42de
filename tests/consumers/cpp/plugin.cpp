// A shared object with Matrix3D's static archives linked into it, as a plugin
// or a Python extension would have: they must be position-independent code.
#include "Matrix3D.h"

extern "C" float pluginShiftedX(float x) {
  Matrix3D shift;
  matrix3DTranslationSet(shift, 1.0f, 2.0f, 3.0f, 1);
  float data[4] = {x, 0, 0, 1};
  floatVector v{4, data};
  matrix3DMultiplyVector(&v, shift);
  return data[0];
}
