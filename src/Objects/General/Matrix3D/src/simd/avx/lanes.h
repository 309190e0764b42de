/*
 * simd/avx/lanes.h - the eight-lane primitives (m3dPacket<8>, two groups
 * of four per __m256) on AVX, with the meanings simd/packet.h gives them.
 * Included only in sources built with -mavx (kernels/avx.cpp,
 * kernels/avx_arrays.cpp and the test of these primitives), which run
 * where the processor has AVX.
 */
#ifndef MATRIX3D_SIMD_AVX_H
#define MATRIX3D_SIMD_AVX_H

#include <immintrin.h>
#include <stdint.h>

#include "simd/packet.h"

/* a*b and a+b on eight lanes, as instructions (see simd/sse/lanes.h). */
static inline __m256 m3dMul(__m256 a, __m256 b) {
  __m256 r;
  __asm__("vmulps %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
  return r;
}
static inline __m256 m3dAdd(__m256 a, __m256 b) {
  __m256 r;
  __asm__("vaddps %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
  return r;
}

/* Four floats at lo in the low half, four at hi in the high half, and back. */
static inline __m256 m3dLoadHalves(const float* lo, const float* hi) {
  return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(lo)), _mm_loadu_ps(hi), 1);
}
template <bool kStream>
static inline void m3dStoreHalves(float* lo, float* hi, __m256 r) {
  m3dPut<kStream>(lo, _mm256_castps256_ps128(r));
  m3dPut<kStream>(hi, _mm256_extractf128_ps(r, 1));
}

namespace {

template <>
struct m3dPacket<8> : m3dPointsByCoordinate<m3dPacket<8>> {
  typedef __m256 V;
  typedef __m256 Weights;
  static constexpr int kLanes = 8;
  static constexpr bool kStreams = true;
  static V load(const float* p) { return _mm256_loadu_ps(p); }
  static void store(float* p, V r) { _mm256_storeu_ps(p, r); }
  static V zero() { return _mm256_setzero_ps(); }
  static V splat(float s) { return _mm256_set1_ps(s); }
  static V mul(V a, V b) { return m3dMul(a, b); }
  static V add(V a, V b) { return m3dAdd(a, b); }
  /* Unaligned loads: VEX takes any address. */
  static V groups(const float* p) {
    const __m128 r = _mm_loadu_ps(p);
    return _mm256_set_m128(r, r);
  }
  static Weights weights(const float* p) { return load(p); }
  template <int k>
  static V mulWeight(V a, Weights w) {
    return m3dMul(a, _mm256_permute_ps(w, k * 0x55));
  }
  /* p 16-byte aligned. */
  static void stream(float* p, V r) {
    if (reinterpret_cast<uintptr_t>(p) % 32 == 0) {
      _mm256_stream_ps(p, r);
    } else {
      m3dStoreHalves<true>(p, p + 4, r);
    }
  }
  /*
   * Points 0-3 in the low halves and 4-7 in the high ones, each half
   * shuffled as the four-lane m3dLoadPoints / m3dStorePoints do (AVX
   * shuffles stay within halves).
   */
  static void loadPoints(const float* p, V* x, V* y, V* z) {
    const V v0 = m3dLoadHalves(p, p + 12), v1 = m3dLoadHalves(p + 4, p + 16);
    const V v2 = m3dLoadHalves(p + 8, p + 20);
    const V zx = _mm256_shuffle_ps(v0, v1, _MM_SHUFFLE(2, 1, 3, 2));  /* z0 x1 z1 x2 */
    const V zx2 = _mm256_shuffle_ps(v1, v2, _MM_SHUFFLE(1, 0, 2, 1)); /* z1 x2 z2 x3 */
    const V yy = _mm256_shuffle_ps(v0, v1, _MM_SHUFFLE(3, 0, 1, 1));  /* y0 y0 y1 y2 */
    const V yy2 = _mm256_shuffle_ps(v1, v2, _MM_SHUFFLE(2, 2, 3, 0)); /* y1 y2 y3 y3 */
    *x = _mm256_shuffle_ps(v0, zx2, _MM_SHUFFLE(3, 1, 3, 0));
    *y = _mm256_shuffle_ps(yy, yy2, _MM_SHUFFLE(2, 1, 2, 0));
    *z = _mm256_shuffle_ps(zx, v2, _MM_SHUFFLE(3, 0, 2, 0));
  }
  template <bool kStream>
  static void storePoints(float* p, V x, V y, V z) {
    const V lo = _mm256_unpacklo_ps(x, y);                           /* x0 y0 x1 y1 */
    const V hi = _mm256_unpackhi_ps(x, y);                           /* x2 y2 x3 y3 */
    const V zx = _mm256_shuffle_ps(z, lo, _MM_SHUFFLE(2, 2, 0, 0));  /* z0 z0 x1 x1 */
    const V yz = _mm256_shuffle_ps(lo, z, _MM_SHUFFLE(1, 1, 3, 3));  /* y1 y1 z1 z1 */
    const V zx2 = _mm256_shuffle_ps(z, hi, _MM_SHUFFLE(2, 2, 2, 2)); /* z2 z2 x3 x3 */
    const V yz2 = _mm256_shuffle_ps(hi, z, _MM_SHUFFLE(3, 3, 3, 3)); /* y3 y3 z3 z3 */
    m3dStoreHalves<kStream>(p, p + 12, _mm256_shuffle_ps(lo, zx, _MM_SHUFFLE(2, 0, 1, 0)));
    m3dStoreHalves<kStream>(p + 4, p + 16, _mm256_shuffle_ps(yz, hi, _MM_SHUFFLE(1, 0, 2, 0)));
    m3dStoreHalves<kStream>(p + 8, p + 20, _mm256_shuffle_ps(zx2, yz2, _MM_SHUFFLE(2, 0, 2, 0)));
  }
};

}  // namespace

#endif /* MATRIX3D_SIMD_AVX_H */
