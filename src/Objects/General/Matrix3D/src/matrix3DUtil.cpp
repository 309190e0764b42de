// Copy, rigid inverse and rotation import.
#include "Matrix3D.h"
#include "errors/refusal.h"
#include "kernels/dispatch.h"

// Copies a 4x4 matrix element by element, passes the rigid inverse to a dispatched kernel, and
// loads a 3x3 rotation block from a two-dimensional array.
extern "C" void matrix3DCopy(Matrix3D dst, Matrix3D src) {
  for (int j = 0; j < 4; j++) {
    for (int i = 0; i < 4; i++) {
      dst[j][i] = src[j][i];
    }
  }
}

// The rigid inverse: the kernel is m3dInverse in kernels/dispatch.h.
extern "C" void matrix3DInverse(Matrix3D mat) { m3dInverse(mat); }

namespace {

// The rotation block of a, or the refusal of an array that has none, dst untouched.
int fromRotationMatrix(Matrix3D dst, const Array& a, m3dRefusal refusal) {
  if (a.dim != 2) {
    return m3dRefuse(refusal, "Dim of array(%ld) is not two: in matrix3DFromRotationMatrix",
                     static_cast<long>(a.dim));
  }
  if (a.n[0] < 3 || a.n[1] < 3) {
    return m3dRefuse(refusal,
                     "Size of array(%ldx%ld) is smaller than 3x3: in matrix3DFromRotationMatrix",
                     static_cast<long>(a.n[0]), static_cast<long>(a.n[1]));
  }
  matrix3DInit(dst);
  for (arrayParaTypeInteger x = 0; x < 3; x++) {
    for (arrayParaTypeInteger y = 0; y < 3; y++) {
      dst[x][y] = a.A[x + y * a.n[0]];
    }
  }
  return 0;
}

}  // namespace

extern "C" int matrix3DFromRotationMatrixChecked(Matrix3D dst, Array a, char* message,
                                                 size_t size) {
  return fromRotationMatrix(dst, a, m3dInto(message, size));
}

// dst is the identity before a refusal, as it always was.
extern "C" void matrix3DFromRotationMatrix(Matrix3D dst, Array a) {
  matrix3DInit(dst);
  fromRotationMatrix(dst, a, m3dExiting());
}
