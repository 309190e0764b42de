/*
 * matrix3DSimdAvx.h - the matrix product on 256-bit AVX: two result groups
 * per operation, with the same rounding and the same NaN bits as the
 * four-lane path. Included by matrix3DMultiply.cpp only, on x86-64.
 *
 * The functions carry target("avx"), so that a default (SSE2) build holds
 * them beside the SSE2 kernel and the caller picks one at run time; with
 * -mavx the attribute changes nothing.
 */
#ifndef MATRIX3D_SIMD_AVX_H
#define MATRIX3D_SIMD_AVX_H

#include <immintrin.h>

#include "Matrix3D.h"
#include "matrix3DExact.h"

#define M3D_AVX __attribute__((target("avx")))

/* Lane by lane a*b and a+b, in this operand order (see m3dMul). */
M3D_AVX static inline __m256 m3dMul8(__m256 a, __m256 b) {
  __m256 r;
  __asm__("vmulps %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
  return r;
}
M3D_AVX static inline __m256 m3dAdd8(__m256 a, __m256 b) {
  __m256 r;
  __asm__("vaddps %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
  return r;
}

/* Groups i and i+1 of the product: lanes of group i from B[i], of group
 * i+1 from B[i+1], each product row first as m3dProducts, each sum
 * ((p0 + p1) + p2) + (p3 + +0) as m3dSumFirst. */
M3D_AVX static inline __m256 m3dProductPair(__m256 b, __m256 a0, __m256 a1, __m256 a2, __m256 a3) {
  const __m256 p0 = m3dMul8(a0, _mm256_permute_ps(b, 0x00));
  const __m256 p1 = m3dMul8(a1, _mm256_permute_ps(b, 0x55));
  const __m256 p2 = m3dMul8(a2, _mm256_permute_ps(b, 0xaa));
  const __m256 p3 = m3dMul8(a3, _mm256_permute_ps(b, 0xff));
  const __m256 last = m3dAdd8(p3, _mm256_setzero_ps());
  return m3dAdd8(m3dAdd8(m3dAdd8(p0, p1), p2), last);
}

/* Group k of A in both halves. Unaligned loads: VEX takes any address. */
M3D_AVX static inline __m256 m3dBothHalves(const float* p) {
  const __m128 r = _mm_loadu_ps(p);
  return _mm256_set_m128(r, r);
}

/*
 * dst := H(A).H(B) as in matrix3DMultiply. Everything is read before dst is
 * written, so dst may be A or B. The results leave in two 32-byte stores: a
 * chain B := A.B reloads them as 32 bytes, which a pair of 16-byte stores
 * could not forward.
 */
M3D_AVX static inline void m3dProductAvx(Matrix3D A, Matrix3D B, Matrix3D dst) {
  const __m256 a0 = m3dBothHalves(A[0]), a1 = m3dBothHalves(A[1]);
  const __m256 a2 = m3dBothHalves(A[2]), a3 = m3dBothHalves(A[3]);
  const __m256 b01 = _mm256_loadu_ps(B[0]), b23 = _mm256_loadu_ps(B[2]);
  const __m256 p01 = m3dProductPair(b01, a0, a1, a2, a3);
  const __m256 p23 = m3dProductPair(b23, a0, a1, a2, a3);
  _mm256_storeu_ps(dst[0], p01);
  _mm256_storeu_ps(dst[2], p23);
}

#endif /* MATRIX3D_SIMD_AVX_H */
