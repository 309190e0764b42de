/*
 * matrix3DSimdAvx512.h - the sixteen-lane primitives of the array kernels
 * (see matrix3DWide.h) on AVX-512F, with the semantics of their four-lane
 * namesakes in matrix3DSimd.h. Included only by the array kernels built
 * for AVX-512 (matrix3DArrayKernelsAvx512.cpp, compiled with -mavx512f),
 * which run where the processor has it.
 */
#ifndef MATRIX3D_SIMD_AVX512_H
#define MATRIX3D_SIMD_AVX512_H

#include <immintrin.h>
#include <stdint.h>

/* Lane by lane a*b and a+b, in this operand order (see m3dMul). */
static inline __m512 m3dMul16(__m512 a, __m512 b) {
  __m512 r;
  __asm__("vmulps %2, %1, %0" : "=v"(r) : "v"(a), "vm"(b));
  return r;
}
static inline __m512 m3dAdd16(__m512 a, __m512 b) {
  __m512 r;
  __asm__("vaddps %2, %1, %0" : "=v"(r) : "v"(a), "vm"(b));
  return r;
}

static inline __m512 m3dLoad16(const float* p) { return _mm512_loadu_ps(p); }
static inline void m3dStore16(float* p, __m512 r) { _mm512_storeu_ps(p, r); }
static inline __m512 m3dZero16(void) { return _mm512_setzero_ps(); }
static inline __m512 m3dSplat16(float s) { return _mm512_set1_ps(s); }
/* The four floats at p in each group of four lanes. */
static inline __m512 m3dGroups16(const float* p) { return _mm512_broadcast_f32x4(_mm_loadu_ps(p)); }
/* Lane k of each group of four in all four lanes of that group. */
template <int k>
static inline __m512 m3dSplatInGroups16(__m512 r) {
  return _mm512_permute_ps(r, k * 0x55);
}

/* Sixteen lanes of indices, for the two-source permutes below. */
static inline __m512i m3dIndices16(const int (&i)[16]) { return _mm512_loadu_si512(i); }

/*
 * Sixteen packed points (48 floats, three loads) as x = (x0..x15), y, z,
 * and back (three stores): each lane set gathered by two two-source
 * permutes, the first from the first 32 floats, the second adding those of
 * the last 16.
 */
static inline void m3dLoadPoints16(const float* p, __m512* x, __m512* y, __m512* z) {
  static const int x1[16] = {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 0, 0, 0, 0, 0};
  static const int x2[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 20, 23, 26, 29};
  static const int y1[16] = {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 0, 0, 0, 0, 0};
  static const int y2[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18, 21, 24, 27, 30};
  static const int z1[16] = {2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 0, 0, 0, 0, 0, 0};
  static const int z2[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 19, 22, 25, 28, 31};
  const __m512 r0 = _mm512_loadu_ps(p), r1 = _mm512_loadu_ps(p + 16);
  const __m512 r2 = _mm512_loadu_ps(p + 32);
  *x = _mm512_permutex2var_ps(_mm512_permutex2var_ps(r0, m3dIndices16(x1), r1), m3dIndices16(x2),
                              r2);
  *y = _mm512_permutex2var_ps(_mm512_permutex2var_ps(r0, m3dIndices16(y1), r1), m3dIndices16(y2),
                              r2);
  *z = _mm512_permutex2var_ps(_mm512_permutex2var_ps(r0, m3dIndices16(z1), r1), m3dIndices16(z2),
                              r2);
}
/* The three output vectors of m3dStorePoints16 (see there). */
static inline void m3dInterleave16(__m512 x, __m512 y, __m512 z, __m512* r0, __m512* r1,
                                   __m512* r2) {
  static const int a1[16] = {0, 16, 0, 1, 17, 0, 2, 18, 0, 3, 19, 0, 4, 20, 0, 5};
  static const int a2[16] = {0, 1, 16, 3, 4, 17, 6, 7, 18, 9, 10, 19, 12, 13, 20, 15};
  static const int b1[16] = {21, 0, 6, 22, 0, 7, 23, 0, 8, 24, 0, 9, 25, 0, 10, 26};
  static const int b2[16] = {0, 21, 2, 3, 22, 5, 6, 23, 8, 9, 24, 11, 12, 25, 14, 15};
  static const int c1[16] = {0, 11, 27, 0, 12, 28, 0, 13, 29, 0, 14, 30, 0, 15, 31, 0};
  static const int c2[16] = {26, 1, 2, 27, 4, 5, 28, 7, 8, 29, 10, 11, 30, 13, 14, 31};
  *r0 = _mm512_permutex2var_ps(_mm512_permutex2var_ps(x, m3dIndices16(a1), y), m3dIndices16(a2), z);
  *r1 = _mm512_permutex2var_ps(_mm512_permutex2var_ps(x, m3dIndices16(b1), y), m3dIndices16(b2), z);
  *r2 = _mm512_permutex2var_ps(_mm512_permutex2var_ps(x, m3dIndices16(c1), y), m3dIndices16(c2), z);
}
/* With kStream, non-temporal stores (see m3dStream): p 64-byte aligned. */
template <bool kStream = false>
static inline void m3dStorePoints16(float* p, __m512 x, __m512 y, __m512 z) {
  __m512 r0, r1, r2;
  m3dInterleave16(x, y, z, &r0, &r1, &r2);
  if (kStream) {
    _mm512_stream_ps(p, r0);
    _mm512_stream_ps(p + 16, r1);
    _mm512_stream_ps(p + 32, r2);
  } else {
    _mm512_storeu_ps(p, r0);
    _mm512_storeu_ps(p + 16, r1);
    _mm512_storeu_ps(p + 32, r2);
  }
}

/* A non-temporal store (see m3dStream), p 16-byte aligned. */
static inline void m3dStream16(float* p, __m512 r) {
  if (reinterpret_cast<uintptr_t>(p) % 64 == 0) {
    _mm512_stream_ps(p, r);
  } else {
    _mm_stream_ps(p, _mm512_castps512_ps128(r));
    _mm_stream_ps(p + 4, _mm512_extractf32x4_ps(r, 1));
    _mm_stream_ps(p + 8, _mm512_extractf32x4_ps(r, 2));
    _mm_stream_ps(p + 12, _mm512_extractf32x4_ps(r, 3));
  }
}

#endif /* MATRIX3D_SIMD_AVX512_H */
