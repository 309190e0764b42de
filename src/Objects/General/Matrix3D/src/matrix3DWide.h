/*
 * matrix3DWide.h - the lane width of one build of the array kernels and
 * its primitives, under one set of names for matrix3DArrayKernels.h:
 *   M3D_WIDE_AVX512  16 lanes (simd/avx512/), in a source built with -mavx512f
 *   M3D_WIDE_AVX     8 lanes (simd/avx/), in a source built with -mavx
 *   neither          the path's four lanes (matrix3DSimd.h)
 *
 * m3dWide is M3D_WIDE_LANES floats, M3D_WIDE_LANES / 4 groups of four:
 *   m3dWideLoad, m3dWideStore, m3dWideZero, m3dWideSplat, m3dWideMul,
 *   m3dWideAdd     as m3dLoad ... m3dAdd, on every lane
 *   m3dWideGroups(p)             the four floats at p in every group
 *   m3dWideSplatInGroups<k>(r)   lane k of each group in all of that group
 *   M3D_WIDE_LANES packed points x y z (three m3dWide of floats) and their
 *   images, as three image vectors r[0..2] with, for each lane of r[v],
 *   the coordinates of its point and the coordinate it images:
 *   m3dWideLoadPointWeights(p, x, y, z)  x[v], y[v], z[v] for image vector v
 *   m3dWideStorePointImages(p, r)        the image vectors to p
 *   m3dWidePointCoordinates(c, v)        c[the coordinate of each lane of v]
 *                  bits unchanged. Most paths take one lane set per
 *                  coordinate (r[v] is coordinate v of every point; x[v] is
 *                  the x of every point), AVX-512 the interleaved order.
 *   m3dWideStream(p, r), m3dWideStorePointImages<true>
 *                  non-temporal stores where the path has them (M3D_STREAMS;
 *                  p 16-byte aligned, for points M3D_WIDE_LANES * 4), and
 *                  m3dStreamEnd after them
 * and the summation orders m3dSumFirstOf / m3dProductFirstOf for m3dWide.
 */
#ifndef MATRIX3D_WIDE_H
#define MATRIX3D_WIDE_H

#include "matrix3DSimd.h"

#if defined(M3D_WIDE_AVX512)
#include "simd/avx512/matrix3DSimdAvx512.h"
#define M3D_WIDE_LANES 16
typedef __m512 m3dWide;
#define M3D_WIDE_NAMES(prefix) prefix##16
M3D_SUMMATION_ORDERS(, __m512, m3dAdd16)
#elif defined(M3D_WIDE_AVX)
#include "simd/avx/matrix3DSimdAvx.h"
#define M3D_WIDE_LANES 8
typedef __m256 m3dWide;
#define M3D_WIDE_NAMES(prefix) prefix##8
static inline __m256 m3dGroups8(const float* p) { return m3dBothHalves(p); }
#else
#define M3D_WIDE_LANES 4
typedef m3dLanes m3dWide;
#define M3D_WIDE_NAMES(prefix) prefix
static inline m3dLanes m3dGroups(const float* p) { return m3dLoad(p); }
template <int k>
static inline m3dLanes m3dSplatInGroups(m3dLanes r) {
  return m3dSplatLane(r, k);
}
#endif

static inline m3dWide m3dWideLoad(const float* p) { return M3D_WIDE_NAMES(m3dLoad)(p); }
static inline void m3dWideStore(float* p, m3dWide r) { M3D_WIDE_NAMES(m3dStore)(p, r); }
static inline m3dWide m3dWideZero(void) { return M3D_WIDE_NAMES(m3dZero)(); }
static inline m3dWide m3dWideSplat(float s) { return M3D_WIDE_NAMES(m3dSplat)(s); }
static inline m3dWide m3dWideMul(m3dWide a, m3dWide b) { return M3D_WIDE_NAMES(m3dMul)(a, b); }
static inline m3dWide m3dWideAdd(m3dWide a, m3dWide b) { return M3D_WIDE_NAMES(m3dAdd)(a, b); }
static inline m3dWide m3dWideGroups(const float* p) { return M3D_WIDE_NAMES(m3dGroups)(p); }
template <int k>
static inline m3dWide m3dWideSplatInGroups(m3dWide r) {
  return M3D_WIDE_NAMES(m3dSplatInGroups)<k>(r);
}
#if defined(M3D_WIDE_AVX512)
static inline void m3dWideLoadPointWeights(const float* p, m3dWide x[3], m3dWide y[3],
                                           m3dWide z[3]) {
  m3dLoadPointWeights16(p, x, y, z);
}
template <bool kStream = false>
static inline void m3dWideStorePointImages(float* p, const m3dWide r[3]) {
  m3dStorePointImages16<kStream>(p, r);
}
static inline m3dWide m3dWidePointCoordinates(const float c[3], int v) {
  return m3dPointCoordinates16(c, v);
}
#else
/* One lane set per coordinate. */
static inline void m3dWideLoadPointWeights(const float* p, m3dWide x[3], m3dWide y[3],
                                           m3dWide z[3]) {
  M3D_WIDE_NAMES(m3dLoadPoints)(p, &x[0], &y[0], &z[0]);
  x[1] = x[2] = x[0], y[1] = y[2] = y[0], z[1] = z[2] = z[0];
}
template <bool kStream = false>
static inline void m3dWideStorePointImages(float* p, const m3dWide r[3]) {
  M3D_WIDE_NAMES(m3dStorePoints)<kStream>(p, r[0], r[1], r[2]);
}
static inline m3dWide m3dWidePointCoordinates(const float c[3], int v) {
  return m3dWideSplat(c[v]);
}
#endif
static inline void m3dWideStream(float* p, m3dWide r) { M3D_WIDE_NAMES(m3dStream)(p, r); }

#endif /* MATRIX3D_WIDE_H */
