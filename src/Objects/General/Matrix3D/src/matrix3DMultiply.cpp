// Composition of two transforms: P[i][j] = sum over k of A[k][j] * B[i][k].
#include "Matrix3D.h"
#include "matrix3DKernel.h"

// dst := P. Group P[i] (column i of H, see the README) is the combination
// of the groups of A weighted by B[i][0..3]. All of A and B is read before the first store, so dst
// may be A or B; the results go from registers to dst, with no temporary in memory.
static inline void matrix3DProduct(Matrix3D A, Matrix3D B, Matrix3D dst) {
  const m3dLanes a0 = m3dLoad(A[0]);
  const m3dLanes a1 = m3dLoad(A[1]);
  const m3dLanes a2 = m3dLoad(A[2]);
  const m3dLanes a3 = m3dLoad(A[3]);
  const m3dLanes p0 = m3dCombineSumFirst(B[0], a0, a1, a2, a3);
  const m3dLanes p1 = m3dCombineSumFirst(B[1], a0, a1, a2, a3);
  const m3dLanes p2 = m3dCombineSumFirst(B[2], a0, a1, a2, a3);
  const m3dLanes p3 = m3dCombineSumFirst(B[3], a0, a1, a2, a3);
  m3dStore(dst[0], p0);
  m3dStore(dst[1], p1);
  m3dStore(dst[2], p2);
  m3dStore(dst[3], p3);
}

#if M3D_HAVE_AVX && defined(__AVX__)
static inline void matrix3DProductBest(Matrix3D A, Matrix3D B, Matrix3D dst) {
  m3dProductAvx(A, B, dst);
}
#elif M3D_HAVE_AVX
// Out of line: a function of another target cannot be inlined here.
M3D_AVX __attribute__((noinline)) static void matrix3DProductAvx(Matrix3D A, Matrix3D B,
                                                                 Matrix3D dst) {
  m3dProductAvx(A, B, dst);
}
static inline void matrix3DProductBest(Matrix3D A, Matrix3D B, Matrix3D dst) {
  if (M3D_USE_AVX()) {
    matrix3DProductAvx(A, B, dst);
  } else {
    matrix3DProduct(A, B, dst);
  }
}
#else
static inline void matrix3DProductBest(Matrix3D A, Matrix3D B, Matrix3D dst) {
  matrix3DProduct(A, B, dst);
}
#endif

extern "C" void matrix3DMultiply(Matrix3D A, Matrix3D B) { matrix3DProductBest(A, B, A); }

extern "C" void matrix3DMultiplyInv(Matrix3D A, Matrix3D B) { matrix3DProductBest(A, B, B); }
