// Copy, rigid inverse and rotation import.
#include "Matrix3D.h"
#include "matrix3DDispatch.h"
#include "matrix3DFailure.h"

// Copies a 4x4 matrix element by element, passes the rigid inverse to a dispatched kernel, and
// loads a 3x3 rotation block from a two-dimensional array.
extern "C" void matrix3DCopy(Matrix3D dst, Matrix3D src) {
  for (int j = 0; j < 4; j++) {
    for (int i = 0; i < 4; i++) {
      dst[j][i] = src[j][i];
    }
  }
}

// The rigid inverse: the kernel is m3dInverse in matrix3DKernels.h.
extern "C" void matrix3DInverse(Matrix3D mat) { M3D_DISPATCH(kAvx, Inverse, mat); }

extern "C" void matrix3DFromRotationMatrix(Matrix3D dst, Array a) {
  matrix3DInit(dst);
  if (a.dim != 2) {
    m3dFail("Dim of array(%ld) is not two: in matrix3DFromRotationMatrix\n",
            static_cast<long>(a.dim));
  }
  if (a.n[0] < 3 || a.n[1] < 3) {
    m3dFail("Size of array(%ldx%ld) is smaller than 3x3: in matrix3DFromRotationMatrix\n",
            static_cast<long>(a.n[0]), static_cast<long>(a.n[1]));
  }
  for (arrayParaTypeInteger x = 0; x < 3; x++) {
    for (arrayParaTypeInteger y = 0; y < 3; y++) {
      // The array's first index varies fastest, so the stride is a.n[0] rather than 3: with a.n[0]
      // = 4, dst[1][2] reads a.A[1 + 2 * 4] = a.A[9].
      dst[x][y] = a.A[x + y * a.n[0]];
    }
  }
}
