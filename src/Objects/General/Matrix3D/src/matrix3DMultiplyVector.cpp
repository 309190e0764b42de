// Applying a transform to a homogeneous 4-vector.
#include "Matrix3D.h"
#include "matrix3DFailure.h"
#include "matrix3DSimd.h"

extern "C" void matrix3DMultiplyVector(floatVector* v, Matrix3D Matrix) {
  if (v->size != 4) {
    m3dFail("Vector size is wrong in matrix3DMutliplyVector: %ld\n", static_cast<long>(v->size));
  }
  // v'[i] = sum over j of Matrix[j][i] * v[j], from +0 in the order j = 0..3.
  // Every input is read before the temporary is made and v is written.
  const m3dRow image = m3dCombineProductFirst(v->data, m3dLoad(Matrix[0]), m3dLoad(Matrix[1]),
                                              m3dLoad(Matrix[2]), m3dLoad(Matrix[3]));
  floatVector tmp;
  floatVectorInit(&tmp, static_cast<long>(v->size));
  m3dStore(tmp.data, image);
  m3dStore(v->data, image);
  floatVectorFree(&tmp);
}
