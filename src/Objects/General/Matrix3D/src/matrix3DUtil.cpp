// Copy, rigid inverse and rotation import.
#include "Matrix3D.h"
#include "matrix3DFailure.h"
#include "matrix3DKernel.h"

extern "C" void matrix3DCopy(Matrix3D dst, Matrix3D src) {
  for (int j = 0; j < 4; j++) {
    for (int i = 0; i < 4; i++) {
      dst[j][i] = src[j][i];
    }
  }
}

#if M3D_HAVE_AVX && !defined(__AVX__)
// Out of line: a function of another target cannot be inlined here.
M3D_AVX __attribute__((noinline)) static void matrix3DInverseAvx(Matrix3D mat) {
  m3dInverseAvx(mat);
}
#endif

extern "C" void matrix3DInverse(Matrix3D mat) {
#if M3D_HAVE_AVX && defined(__AVX__)
  m3dInverseAvx(mat);
  return;
#elif M3D_HAVE_AVX
  if (M3D_USE_AVX()) {
    matrix3DInverseAvx(mat);
    return;
  }
#endif
  // The four groups, read whole before anything is stored: the copy that
  // the result is computed from.
  const m3dLanes r0 = m3dLoad(mat[0]);
  const m3dLanes r1 = m3dLoad(mat[1]);
  const m3dLanes r2 = m3dLoad(mat[2]);
  const m3dLanes r3 = m3dLoad(mat[3]);
  // Column k of the rotation block is row k of the inverse's rotation; the
  // fourth element of every group is kept as it was.
  m3dLanes q0, q1, q2;
  m3dTransposeRotation(r0, r1, r2, &q0, &q1, &q2);
  // Lane i: -((m[i][0]*t0 + m[i][1]*t1) + m[i][2]*t2), negated after the sum
  // so that a +0 sum becomes -0. Lane 3 is not used.
  // Each product element first, as in m3dProducts.
  m3dLanes sum = m3dAdd(m3dMulLane<0>(q0, r3), m3dMulLane<1>(q1, r3));
  sum = m3dAdd(sum, m3dMulLane<2>(q2, r3));
  m3dStore(mat[0], q0);
  m3dStore(mat[1], q1);
  m3dStore(mat[2], q2);
  m3dStore(mat[3], m3dNegWithLane3(sum, r3));
}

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
      dst[x][y] = a.A[x + y * a.n[0]];
    }
  }
}
