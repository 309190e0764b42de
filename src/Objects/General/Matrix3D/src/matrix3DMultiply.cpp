// Composition of two transforms: P[i][j] = sum over k of A[k][j] * B[i][k].
#include "Matrix3D.h"
#include "matrix3DSimd.h"

// Row i of P is the combination of the rows of A weighted by B[i][0..3].
// All of A and B is read before the caller stores P, so A may be B.
static inline void matrix3DProduct(Matrix3D A, Matrix3D B, m3dRow P[4]) {
  m3dRow a0 = m3dLoad(A[0]);
  m3dRow a1 = m3dLoad(A[1]);
  m3dRow a2 = m3dLoad(A[2]);
  m3dRow a3 = m3dLoad(A[3]);
  for (int i = 0; i < 4; i++) {
    P[i] = m3dCombineSumFirst(B[i], a0, a1, a2, a3);
  }
}

static inline void matrix3DStore(Matrix3D dst, const m3dRow P[4]) {
  for (int i = 0; i < 4; i++) {
    m3dStore(dst[i], P[i]);
  }
}

extern "C" void matrix3DMultiply(Matrix3D A, Matrix3D B) {
  m3dRow P[4];
  matrix3DProduct(A, B, P);
  matrix3DStore(A, P);
}

extern "C" void matrix3DMultiplyInv(Matrix3D A, Matrix3D B) {
  m3dRow P[4];
  matrix3DProduct(A, B, P);
  matrix3DStore(B, P);
}
