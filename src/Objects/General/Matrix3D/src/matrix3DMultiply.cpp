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
  m3dRow P[4];
  matrix3DProduct(A, B, P);
  matrix3DStore(A, P);
}

extern "C" void matrix3DMultiplyInv(Matrix3D A, Matrix3D B) {
  if (M3D_USE_AVX()) {
    matrix3DProductAvx(A, B, B);
    return;
  }
  m3dRow P[4];
  matrix3DProduct(A, B, P);
  matrix3DStore(B, P);
}
