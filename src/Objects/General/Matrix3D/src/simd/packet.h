/*
 * simd/packet.h - the thin layer between the formulas and the vector unit:
 * the primitives every path provides, at every lane width, with their exact
 * meaning (the one place they are documented), and the summation orders.
 * The kernels written over them are in kernels/bodies.h.
 *
 * Paths, one folder each under simd/, primitives only (which one a build
 * takes: fp/arch.h's M3D_PATH_*):
 *   sse/       x86 with SSE2, four lanes (in VEX encodings when built with -mavx)
 *   avx/       x86, eight lanes (m3dPacket<8>), for the sources built with -mavx
 *   avx512/    x86-64, sixteen lanes (m3dPacket<16>), for those built with -mavx512f
 *   neon/      aarch64 (NEON)
 *   wasm/      WebAssembly built with -msimd128 (the JavaScript package)
 *   portable/  one lane at a time, for other targets (MSVC included), or
 *              forced with MATRIX3D_PORTABLE_ARITHMETIC
 *
 * A m3dLanes is four floats: one group Matrix[k] of a matrix (column k of
 * H, see the storage convention in Matrix3D.h) or one vector. Every path
 * provides, lane by lane:
 *   m3dLoad(p), m3dStore(p, r)  four floats from / to any address a float
 *                               may have; bits unchanged, signalling NaNs
 *                               included
 *   m3dZero()                   +0 in every lane
 *   m3dSplat(s)                 (s, s, s, s), bits unchanged
 *   m3dSplatLane(r, k)          (r[k], r[k], r[k], r[k]), bits unchanged
 *   m3dMul(a, b), m3dAdd(a, b)  a*b and a+b, each lane rounded once to
 *                               float in the current mode (the library
 *                               assumes the default: to nearest even, no
 *                               flush to zero), never fused, a the first
 *                               operand. Signed zeros, subnormals and
 *                               infinities as IEEE 754. A NaN result: the
 *                               NaN operand, quieted, by the ISA's rule
 *                               (fp/arch.h's M3D_ARCH_NAN_RULE; the
 *                               portable path elsewhere: either), else the
 *                               ISA's default NaN (M3D_ARCH_DEFAULT_NAN).
 *                               simd_primitives_test pins it.
 *   m3dLoadWeights(p)           four weights p[0..3] (a m3dWeights: a
 *                               register, or with AVX the address, each
 *                               broadcast from memory when used)
 *   m3dMulWeight<k>(r, w)       m3dMul(r, (w[k], w[k], w[k], w[k]))
 *   m3dNeg(r)                   every sign bit flipped, NaNs included
 *   m3dWithLane3(x, y)          (x0, x1, x2, y3)
 *   m3dTransposeRotation(r0, r1, r2, &q0, &q1, &q2)
 *                               q_k = (r0[k], r1[k], r2[k], r_k[3])
 *   m3dLoadPoints(p, &x, &y, &z), m3dStorePoints<kStream>(p, x, y, z)
 *                               four packed points x0 y0 z0 x1 ... z3 as the
 *                               lanes x = (x0..x3), y, z, and back
 *   m3dStream(p, r), m3dStreamEnd()  non-temporal stores (p 16-byte
 *                               aligned) where M3D_STREAMS, else plain ones;
 *                               m3dStreamEnd orders them before later stores
 * m3dMul and m3dAdd, and m3dMulWeight, round; the others only move bits.
 *
 * At every lane width W (4; 8 and 16 in simd/avx/ and simd/avx512/), the
 * same primitives under one set of names, m3dPacket<W> (Eigen's packet
 * model): V (W floats, W / 4 groups of four), load, store, zero, splat,
 * mul, add as above on every lane; groups(p) the four floats at p in every
 * group; weights(p) and mulWeight<k>(a, w): a times lane k of each group of
 * the W floats at p, in all of that group; stream and kStreams as
 * m3dStream and M3D_STREAMS; and W packed points x y z (three V of floats)
 * and their images, as three image vectors r[0..2] with, for each lane of
 * r[v], the coordinates of its point and the coordinate it images:
 *   loadPointWeights(p, x, y, z)   x[v], y[v], z[v] for image vector v
 *   storePointImages<kStream>(p, r)  the image vectors to p
 *   pointCoordinates(c, v)         c[the coordinate of each lane of v]
 * bits unchanged. Four and eight lanes take one lane set per coordinate
 * (m3dPointsByCoordinate: r[v] is coordinate v of every point), AVX-512
 * the interleaved order.
 */
#ifndef MATRIX3D_SIMD_H
#define MATRIX3D_SIMD_H

#include "fp/exact.h"

#if M3D_PATH_SSE
#include "simd/sse/lanes.h"
#elif M3D_PATH_NEON
#include "simd/neon/lanes.h"
#elif M3D_PATH_WASM
#include "simd/wasm/lanes.h"
#else
#include "simd/portable/lanes.h"
#endif

/* (-s0, -s1, -s2, y3) */
static inline m3dLanes m3dNegWithLane3(m3dLanes s, m3dLanes y) {
  return m3dWithLane3(m3dNeg(s), y);
}

namespace {

template <int W>
struct m3dPacket;

/* The points of a packet with one lane set per coordinate (loadPoints,
 * storePoints): image vector v is coordinate v of every point. */
template <class P>
struct m3dPointsByCoordinate {
  template <class V>
  static void loadPointWeights(const float* p, V x[3], V y[3], V z[3]) {
    P::loadPoints(p, &x[0], &y[0], &z[0]);
    x[1] = x[2] = x[0], y[1] = y[2] = y[0], z[1] = z[2] = z[0];
  }
  template <bool kStream, class V>
  static void storePointImages(float* p, const V r[3]) {
    P::template storePoints<kStream>(p, r[0], r[1], r[2]);
  }
  template <class Q = P>
  static typename Q::V pointCoordinates(const float c[3], int v) {
    return Q::splat(c[v]);
  }
};

template <>
struct m3dPacket<4> : m3dPointsByCoordinate<m3dPacket<4>> {
  typedef m3dLanes V;
  typedef m3dWeights Weights;
  static constexpr int kLanes = 4;
  static constexpr bool kStreams = M3D_STREAMS;
  static V load(const float* p) { return m3dLoad(p); }
  static void store(float* p, V r) { m3dStore(p, r); }
  static V zero() { return m3dZero(); }
  static V splat(float s) { return m3dSplat(s); }
  static V mul(V a, V b) { return m3dMul(a, b); }
  static V add(V a, V b) { return m3dAdd(a, b); }
  static V groups(const float* p) { return m3dLoad(p); }
  static Weights weights(const float* p) { return m3dLoadWeights(p); }
  template <int k>
  static V mulWeight(V a, Weights w) {
    return m3dMulWeight<k>(a, w);
  }
  static void stream(float* p, V r) { m3dStream(p, r); }
  static void loadPoints(const float* p, V* x, V* y, V* z) { m3dLoadPoints(p, x, y, z); }
  template <bool kStream>
  static void storePoints(float* p, V x, V y, V z) {
    m3dStorePoints<kStream>(p, x, y, z);
  }
};

/*
 * The summation orders, once for every lane width: P is the m3dPacket.
 *
 * m3dSumFirstOf: lane by lane, the sum from +0 over k = 0..3 of p_k, each
 * step sum + product: one group of a matrix product.
 *
 * (((+0 + p0) + p1) + p2) + p3 is computed as ((p0 + p1) + p2) + (p3 + +0),
 * which gives the same bits: the two differ only in the sign of a zero
 * partial sum, which a nonzero term overrides, and a zero result is +0 in
 * both (the last step adds +0 or a term to a zero). The first NaN in index
 * order survives in both, since every step keeps its earlier operand first;
 * the products never are signalling NaNs. The +0 step then runs beside the
 * other sums instead of at the head of the chain. This holds in the default
 * floating-point environment, which the library assumes: under
 * flush-to-zero a sum of nonzero terms can flush to -0 (p0 + p1 a negative
 * denormal, say, with p2 and p3 -0), which the chain keeps and the +0 step
 * of the other order turns into +0. +0 is never NaN: p3 + +0 may take
 * either operand order.
 *
 * m3dProductFirstOf: the same with each step product + sum, as in the image
 * of a vector: p3 + (p2 + (p1 + (p0 + +0))) computed as
 * (p3 + +0) + (p2 + (p1 + p0)). The last NaN in index order survives in both.
 */
template <class P, class V = typename P::V>
inline V m3dSumFirstOf(V p0, V p1, V p2, V p3) {
  const V last = P::add(p3, P::zero());  // the first operand is the one SSE overwrites
  V sum = P::add(p0, p1);
  sum = P::add(sum, p2);
  return P::add(sum, last);
}
template <class P, class V = typename P::V>
inline V m3dProductFirstOf(V p0, V p1, V p2, V p3) {
  const V last = P::add(p3, P::zero());
  V sum = P::add(p1, p0);
  sum = P::add(p2, sum);
  return P::add(last, sum);
}

}  // namespace

#endif /* MATRIX3D_SIMD_H */
