// Applying a transform to a homogeneous 4-vector (the kernel: vectorImage
// in kernels/bodies.h, on four lanes).
#include "Matrix3D.h"
#include "errors/refusal.h"
#include "kernels/bodies.h"

namespace {

int multiplyVector(floatVector* v, Matrix3D Matrix, m3dRefusal refusal) {
  if (v->size != 4) {
    return m3dRefuse(refusal, "Vector size is wrong in matrix3DMutliplyVector: %ld",
                     static_cast<long>(v->size));
  }
  // The temporary first: nothing of the image has to live across the call.
  floatVector tmp;
  floatVectorInit(&tmp, static_cast<long>(v->size));
  // v'[i] = sum over j of Matrix[j][i] * v[j], from +0 in the order j = 0..3,
  // formed in registers: every input is read before v is written.
  const m3dLanes image = kernels::vectorImage(Matrix, v->data);
  m3dStore(tmp.data, image);
  m3dStore(v->data, image);
  floatVectorFree(&tmp);
  return 0;
}

}  // namespace

extern "C" int matrix3DMultiplyVectorChecked(floatVector* v, Matrix3D Matrix, char* message,
                                             size_t size) {
  return multiplyVector(v, Matrix, m3dInto(message, size));
}

extern "C" void matrix3DMultiplyVector(floatVector* v, Matrix3D Matrix) {
  multiplyVector(v, Matrix, m3dExiting());
}
