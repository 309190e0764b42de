/*
 * simd/avx512/lanes.h - the sixteen-lane primitives (m3dPacket<16>, four
 * groups of four per __m512) on AVX-512F, with the meanings simd/packet.h
 * gives them. Included only in sources built with -mavx512f
 * (kernels/avx512.cpp and the test of these primitives), which run where
 * the processor has it.
 */
#ifndef MATRIX3D_SIMD_AVX512_H
#define MATRIX3D_SIMD_AVX512_H

#include <immintrin.h>
#include <stdint.h>

#include "simd/packet.h"

/* a*b and a+b on sixteen lanes, as instructions (see simd/sse/lanes.h),
 * in EVEX encodings: "v" takes any of the 32 registers. */
static inline __m512 m3dMul(__m512 a, __m512 b) {
  __m512 r;
  __asm__("vmulps %2, %1, %0" : "=v"(r) : "v"(a), "vm"(b));
  return r;
}
static inline __m512 m3dAdd(__m512 a, __m512 b) {
  __m512 r;
  __asm__("vaddps %2, %1, %0" : "=v"(r) : "v"(a), "vm"(b));
  return r;
}

/* Sixteen lanes of indices, for the two-source permutes below. */
static inline __m512i m3dIndices16(const int (&i)[16]) { return _mm512_loadu_si512(i); }

namespace {

template <>
struct m3dPacket<16> {
  typedef __m512 V;
  typedef __m512 Weights;
  static constexpr int kLanes = 16;
  static constexpr bool kStreams = true;
  static V load(const float* p) { return _mm512_loadu_ps(p); }
  static void store(float* p, V r) { _mm512_storeu_ps(p, r); }
  static V zero() { return _mm512_setzero_ps(); }
  static V splat(float s) { return _mm512_set1_ps(s); }
  static V mul(V a, V b) { return m3dMul(a, b); }
  static V add(V a, V b) { return m3dAdd(a, b); }
  static V groups(const float* p) { return _mm512_broadcast_f32x4(_mm_loadu_ps(p)); }
  static Weights weights(const float* p) { return load(p); }
  template <int k>
  static V mulWeight(V a, Weights w) {
    return m3dMul(a, _mm512_permute_ps(w, k * 0x55));
  }
  /* p 16-byte aligned. */
  static void stream(float* p, V r) {
    if (reinterpret_cast<uintptr_t>(p) % 64 == 0) {
      _mm512_stream_ps(p, r);
    } else {
      _mm_stream_ps(p, _mm512_castps512_ps128(r));
      _mm_stream_ps(p + 4, _mm512_extractf32x4_ps(r, 1));
      _mm_stream_ps(p + 8, _mm512_extractf32x4_ps(r, 2));
      _mm_stream_ps(p + 12, _mm512_extractf32x4_ps(r, 3));
    }
  }

  /*
   * Sixteen packed points (48 floats, three loads) kept in their interleaved
   * order: image vector v (floats 16v .. 16v+15 of the output) takes, lane by
   * lane, the x, y and z of the point that lane belongs to (x[v], y[v],
   * z[v]), each gathered by one two-source permute from the two loads that
   * hold them; the images are stored as they are. Nine permutes for sixteen
   * points, where lane sets per coordinate would take twelve.
   */
  static void loadPointWeights(const float* p, V x[3], V y[3], V z[3]) {
    static const int kIndex[3][3][16] = {
        {{0, 0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15},
         {1, 1, 1, 4, 4, 4, 7, 7, 7, 10, 10, 10, 13, 13, 13, 16},
         {2, 2, 2, 5, 5, 5, 8, 8, 8, 11, 11, 11, 14, 14, 14, 17}},
        {{15, 15, 18, 18, 18, 21, 21, 21, 24, 24, 24, 27, 27, 27, 30, 30},
         {16, 16, 19, 19, 19, 22, 22, 22, 25, 25, 25, 28, 28, 28, 31, 31},
         {1, 1, 4, 4, 4, 7, 7, 7, 10, 10, 10, 13, 13, 13, 16, 16}},        /* from r1, r2 */
        {{14, 17, 17, 17, 20, 20, 20, 23, 23, 23, 26, 26, 26, 29, 29, 29}, /* r1, r2 */
         {15, 18, 18, 18, 21, 21, 21, 24, 24, 24, 27, 27, 27, 30, 30, 30},
         {16, 19, 19, 19, 22, 22, 22, 25, 25, 25, 28, 28, 28, 31, 31, 31}}};
    const __m512 r0 = _mm512_loadu_ps(p), r1 = _mm512_loadu_ps(p + 16);
    const __m512 r2 = _mm512_loadu_ps(p + 32);
    x[0] = _mm512_permutex2var_ps(r0, m3dIndices16(kIndex[0][0]), r1);
    y[0] = _mm512_permutex2var_ps(r0, m3dIndices16(kIndex[0][1]), r1);
    z[0] = _mm512_permutex2var_ps(r0, m3dIndices16(kIndex[0][2]), r1);
    x[1] = _mm512_permutex2var_ps(r0, m3dIndices16(kIndex[1][0]), r1);
    y[1] = _mm512_permutex2var_ps(r0, m3dIndices16(kIndex[1][1]), r1);
    z[1] = _mm512_permutex2var_ps(r1, m3dIndices16(kIndex[1][2]), r2);
    x[2] = _mm512_permutex2var_ps(r1, m3dIndices16(kIndex[2][0]), r2);
    y[2] = _mm512_permutex2var_ps(r1, m3dIndices16(kIndex[2][1]), r2);
    z[2] = _mm512_permutex2var_ps(r1, m3dIndices16(kIndex[2][2]), r2);
  }

  /* The images in the interleaved order; with kStream, non-temporal stores
   * (p 64-byte aligned). */
  template <bool kStream>
  static void storePointImages(float* p, const V r[3]) {
    for (int v = 0; v < 3; v++) {
      if (kStream) {
        _mm512_stream_ps(p + 16 * v, r[v]);
      } else {
        _mm512_storeu_ps(p + 16 * v, r[v]);
      }
    }
  }

  /* Lane k of image vector v is coordinate (16v + k) % 3 of its point: c of that. */
  static V pointCoordinates(const float c[3], int v) {
    float lanes[16];
    for (int k = 0; k < 16; k++) lanes[k] = c[(16 * v + k) % 3];
    return _mm512_loadu_ps(lanes);
  }
};

}  // namespace

#endif /* MATRIX3D_SIMD_AVX512_H */
