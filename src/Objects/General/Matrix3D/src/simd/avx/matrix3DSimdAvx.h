/*
 * matrix3DSimdAvx.h - the AVX kernels: the matrix product on 256 bits (two
 * result groups per operation) and the rigid inverse in three-operand
 * instructions, with the same rounding and the same NaN bits as the
 * four-lane path. Included through matrix3DKernel.h only, on x86.
 *
 * The functions carry target("avx"), so that a default (SSE2) build holds
 * them beside the SSE2 kernel and the caller picks one at run time; with
 * -mavx the attribute changes nothing.
 */
#ifndef MATRIX3D_SIMD_AVX_H
#define MATRIX3D_SIMD_AVX_H

#include <immintrin.h>
#include <stdint.h>

#include "../../matrix3DSimd.h"
#include "Matrix3D.h"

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

M3D_SUMMATION_ORDERS(M3D_AVX, __m256, m3dAdd8)

/* Groups i and i+1 of the product: lanes of group i from B[i], of group
 * i+1 from B[i+1], each product the group first as m3dProducts, each sum
 * in the order of m3dSumFirstOf. */
M3D_AVX static inline __m256 m3dProductPair(__m256 b, __m256 a0, __m256 a1, __m256 a2, __m256 a3) {
  const __m256 p0 = m3dMul8(a0, _mm256_permute_ps(b, 0x00));
  const __m256 p1 = m3dMul8(a1, _mm256_permute_ps(b, 0x55));
  const __m256 p2 = m3dMul8(a2, _mm256_permute_ps(b, 0xaa));
  const __m256 p3 = m3dMul8(a3, _mm256_permute_ps(b, 0xff));
  return m3dSumFirstOf(p0, p1, p2, p3, _mm256_setzero_ps());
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

/* Lane by lane a*b and a+b on four lanes, VEX-encoded (see m3dMul). */
M3D_AVX static inline __m128 m3dMul4Vex(__m128 a, __m128 b) {
  __m128 r;
  __asm__("vmulps %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
  return r;
}
M3D_AVX static inline __m128 m3dAdd4Vex(__m128 a, __m128 b) {
  __m128 r;
  __asm__("vaddps %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
  return r;
}

/*
 * matrix3DInverse: as the four-lane path (m3dTransposeRotation, each
 * product element first, the sum negated, lane 3
 * kept), without its
 * register copies: three-operand instructions, the translation broadcast
 * straight from memory, lane 3 put back by blends. Every element is read
 * before the first store.
 */
M3D_AVX static inline void m3dInverseAvx(Matrix3D mat) {
  const __m128 r0 = _mm_loadu_ps(mat[0]), r1 = _mm_loadu_ps(mat[1]);
  const __m128 r2 = _mm_loadu_ps(mat[2]), r3 = _mm_loadu_ps(mat[3]);
  const __m128 t0 = _mm_broadcast_ss(&mat[3][0]), t1 = _mm_broadcast_ss(&mat[3][1]);
  const __m128 t2 = _mm_broadcast_ss(&mat[3][2]);
  const __m128 lo = _mm_unpacklo_ps(r0, r1);                      /* r00 r10 r01 r11 */
  const __m128 hi = _mm_unpackhi_ps(r0, r1);                      /* r02 r12 r03 r13 */
  const __m128 q0 = _mm_blend_ps(_mm_movelh_ps(lo, r2), r0, 0x8); /* r00 r10 r20 r03 */
  const __m128 q1 =
      _mm_blend_ps(_mm_shuffle_ps(lo, r2, _MM_SHUFFLE(3, 1, 3, 2)), r1, 0x8); /* r01 r11 r21 r13 */
  const __m128 q2 = _mm_shuffle_ps(hi, r2, _MM_SHUFFLE(3, 2, 1, 0));          /* r02 r12 r22 r23 */
  __m128 sum = m3dAdd4Vex(m3dMul4Vex(q0, t0), m3dMul4Vex(q1, t1));
  sum = m3dAdd4Vex(sum, m3dMul4Vex(q2, t2));
  _mm_storeu_ps(mat[0], q0);
  _mm_storeu_ps(mat[1], q1);
  _mm_storeu_ps(mat[2], q2);
  _mm_storeu_ps(mat[3], _mm_blend_ps(_mm_xor_ps(sum, _mm_set1_ps(-0.0f)), r3, 0x8));
}

/*
 * The eight-lane primitives of the array kernels (see matrix3DWide.h),
 * with the semantics of their four-lane namesakes: m3dMul8 and m3dAdd8
 * above, and these, which only move bits.
 */
M3D_AVX static inline __m256 m3dLoad8(const float* p) { return _mm256_loadu_ps(p); }
M3D_AVX static inline void m3dStore8(float* p, __m256 r) { _mm256_storeu_ps(p, r); }
M3D_AVX static inline __m256 m3dZero8(void) { return _mm256_setzero_ps(); }
M3D_AVX static inline __m256 m3dSplat8(float s) { return _mm256_set1_ps(s); }
/* Lane k of each half in all four lanes of that half. */
template <int k>
M3D_AVX static inline __m256 m3dSplatInGroups8(__m256 r) {
  return _mm256_permute_ps(r, k * 0x55);
}

/* Four floats at lo in the low half, four at hi in the high half, and back. */
M3D_AVX static inline __m256 m3dLoadHalves(const float* lo, const float* hi) {
  return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(lo)), _mm_loadu_ps(hi), 1);
}
template <bool kStream>
M3D_AVX static inline void m3dStoreHalves(float* lo, float* hi, __m256 r) {
  m3dPut<kStream>(lo, _mm256_castps256_ps128(r));
  m3dPut<kStream>(hi, _mm256_extractf128_ps(r, 1));
}

/* A non-temporal store (see m3dStream), p 16-byte aligned. */
M3D_AVX static inline void m3dStream8(float* p, __m256 r) {
  if (reinterpret_cast<uintptr_t>(p) % 32 == 0) {
    _mm256_stream_ps(p, r);
  } else {
    m3dStoreHalves<true>(p, p + 4, r);
  }
}

/*
 * Eight packed points as x = (x0..x7), y, z, and back: points 0-3 in the
 * low halves and 4-7 in the high ones, each half shuffled as the four-lane
 * m3dLoadPoints / m3dStorePoints do (AVX shuffles stay within halves).
 */
M3D_AVX static inline void m3dLoadPoints8(const float* p, __m256* x, __m256* y, __m256* z) {
  const __m256 v0 = m3dLoadHalves(p, p + 12), v1 = m3dLoadHalves(p + 4, p + 16);
  const __m256 v2 = m3dLoadHalves(p + 8, p + 20);
  const __m256 zx = _mm256_shuffle_ps(v0, v1, _MM_SHUFFLE(2, 1, 3, 2));  /* z0 x1 z1 x2 */
  const __m256 zx2 = _mm256_shuffle_ps(v1, v2, _MM_SHUFFLE(1, 0, 2, 1)); /* z1 x2 z2 x3 */
  const __m256 yy = _mm256_shuffle_ps(v0, v1, _MM_SHUFFLE(3, 0, 1, 1));  /* y0 y0 y1 y2 */
  const __m256 yy2 = _mm256_shuffle_ps(v1, v2, _MM_SHUFFLE(2, 2, 3, 0)); /* y1 y2 y3 y3 */
  *x = _mm256_shuffle_ps(v0, zx2, _MM_SHUFFLE(3, 1, 3, 0));
  *y = _mm256_shuffle_ps(yy, yy2, _MM_SHUFFLE(2, 1, 2, 0));
  *z = _mm256_shuffle_ps(zx, v2, _MM_SHUFFLE(3, 0, 2, 0));
}
template <bool kStream = false>
M3D_AVX static inline void m3dStorePoints8(float* p, __m256 x, __m256 y, __m256 z) {
  const __m256 lo = _mm256_unpacklo_ps(x, y);                           /* x0 y0 x1 y1 */
  const __m256 hi = _mm256_unpackhi_ps(x, y);                           /* x2 y2 x3 y3 */
  const __m256 zx = _mm256_shuffle_ps(z, lo, _MM_SHUFFLE(2, 2, 0, 0));  /* z0 z0 x1 x1 */
  const __m256 yz = _mm256_shuffle_ps(lo, z, _MM_SHUFFLE(1, 1, 3, 3));  /* y1 y1 z1 z1 */
  const __m256 zx2 = _mm256_shuffle_ps(z, hi, _MM_SHUFFLE(2, 2, 2, 2)); /* z2 z2 x3 x3 */
  const __m256 yz2 = _mm256_shuffle_ps(hi, z, _MM_SHUFFLE(3, 3, 3, 3)); /* y3 y3 z3 z3 */
  m3dStoreHalves<kStream>(p, p + 12, _mm256_shuffle_ps(lo, zx, _MM_SHUFFLE(2, 0, 1, 0)));
  m3dStoreHalves<kStream>(p + 4, p + 16, _mm256_shuffle_ps(yz, hi, _MM_SHUFFLE(1, 0, 2, 0)));
  m3dStoreHalves<kStream>(p + 8, p + 20, _mm256_shuffle_ps(zx2, yz2, _MM_SHUFFLE(2, 0, 2, 0)));
}

#endif /* MATRIX3D_SIMD_AVX_H */
