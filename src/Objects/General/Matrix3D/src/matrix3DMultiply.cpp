// Composition of two transforms: P[i][j] = sum over k of A[k][j] * B[i][k].
#include "Matrix3D.h"
#include "matrix3DSimd.h"

// The kernel: the four-lane one, or on x86-64 the AVX one where the
// processor has AVX. MATRIX3D_KERNEL_SSE2 / MATRIX3D_KERNEL_AVX (the CMake
// option MATRIX3D_KERNEL) force one, for testing each.
#if M3D_SSE && !defined(MATRIX3D_KERNEL_SSE2)
#include "matrix3DSimdAvx.h"
#if defined(__AVX__) || defined(MATRIX3D_KERNEL_AVX)
#define M3D_USE_AVX() 1
#else
// Reads the compiler runtime's processor model (set up before main; until
// then it reports no AVX, and the four-lane kernel gives the same bits).
#define M3D_USE_AVX() __builtin_cpu_supports("avx")
#endif
#else
#define M3D_USE_AVX() 0
#endif

// dst := P. Row i of P is the combination of the rows of A weighted by
// B[i][0..3]. All of A and B is read before the first store, so dst may be
// A or B; the results go from registers to dst, with no temporary in memory.
static inline void matrix3DProduct(Matrix3D A, Matrix3D B, Matrix3D dst) {
  const m3dRow a0 = m3dLoad(A[0]);
  const m3dRow a1 = m3dLoad(A[1]);
  const m3dRow a2 = m3dLoad(A[2]);
  const m3dRow a3 = m3dLoad(A[3]);
  const m3dRow p0 = m3dCombineSumFirst(B[0], a0, a1, a2, a3);
  const m3dRow p1 = m3dCombineSumFirst(B[1], a0, a1, a2, a3);
  const m3dRow p2 = m3dCombineSumFirst(B[2], a0, a1, a2, a3);
  const m3dRow p3 = m3dCombineSumFirst(B[3], a0, a1, a2, a3);
  m3dStore(dst[0], p0);
  m3dStore(dst[1], p1);
  m3dStore(dst[2], p2);
  m3dStore(dst[3], p3);
}

#if M3D_SSE && !defined(MATRIX3D_KERNEL_SSE2)
// Out of line: a function of another target cannot be inlined here.
M3D_AVX __attribute__((noinline)) static void matrix3DProductAvx(Matrix3D A, Matrix3D B,
                                                                 Matrix3D dst) {
  m3dProductAvx(A, B, dst);
}
#else
static inline void matrix3DProductAvx(Matrix3D, Matrix3D, Matrix3D) {}
#endif

extern "C" void matrix3DMultiply(Matrix3D A, Matrix3D B) {
  if (M3D_USE_AVX()) {
    matrix3DProductAvx(A, B, A);
    return;
  }
  matrix3DProduct(A, B, A);
}

extern "C" void matrix3DMultiplyInv(Matrix3D A, Matrix3D B) {
  if (M3D_USE_AVX()) {
    matrix3DProductAvx(A, B, B);
    return;
  }
  matrix3DProduct(A, B, B);
}
