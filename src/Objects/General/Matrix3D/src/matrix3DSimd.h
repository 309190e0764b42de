/*
 * matrix3DSimd.h - the thin layer between the formulas and the vector unit:
 * the primitives every path provides, which path a build takes, and the
 * summation orders, written once over the primitives.
 *
 * Paths, one folder each under simd/:
 *   sse/       x86 with SSE2 (in VEX encodings when built with -mavx)
 *   avx/       x86, 256 bits: the product and the inverse kernels only,
 *              chosen in matrix3DKernel.h; beside sse/
 *   neon/      aarch64 (NEON)
 *   wasm/      WebAssembly built with -msimd128 (the JavaScript package)
 *   portable/  one lane at a time, for other targets (MSVC included), or
 *              forced with MATRIX3D_PORTABLE_ARITHMETIC
 *
 * A m3dLanes is four floats: one group Matrix[k] of a matrix (column k of
 * H, see the README's storage convention) or one vector. Every path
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
 *                               (x86: the first NaN operand; aarch64: the
 *                               first signalling one, else the first quiet
 *                               one; the portable path elsewhere: either),
 *                               else the ISA's default NaN (x86 0xffc00000,
 *                               aarch64 0x7fc00000). simd_primitives_test
 *                               pins it.
 *   m3dMulLane<k>(r, w)         m3dMul(r, m3dSplatLane(w, k))
 *   m3dProducts(s, r0..r3, p)   p[k] = m3dMul(r_k, m3dSplat(s[k]))
 *   m3dNeg(r)                   every sign bit flipped, NaNs included
 *   m3dWithLane3(x, y)          (x0, x1, x2, y3)
 *   m3dTransposeRotation(r0, r1, r2, &q0, &q1, &q2)
 *                               q_k = (r0[k], r1[k], r2[k], r_k[3])
 * m3dMul and m3dAdd, and the two built on m3dMul, round; the others only
 * move bits.
 *
 * The AVX kernels use m3dMul8 / m3dAdd8 (m3dMul / m3dAdd on eight lanes)
 * and m3dMul4Vex / m3dAdd4Vex (the same four-lane operations in VEX
 * encodings, for a default build), with the same semantics.
 */
#ifndef MATRIX3D_SIMD_H
#define MATRIX3D_SIMD_H

#include "matrix3DExact.h"

/* MSVC defines no __SSE2__ and has no GCC-style asm: the portable path. */
#if defined(__SSE2__) && !defined(MATRIX3D_PORTABLE_ARITHMETIC)
#define M3D_SSE 1
#define M3D_NEON 0
#include "simd/sse/matrix3DSimdSse.h"
#elif defined(__aarch64__) && !defined(MATRIX3D_PORTABLE_ARITHMETIC)
#define M3D_SSE 0
#define M3D_NEON 1
#include "simd/neon/matrix3DSimdNeon.h"
#elif defined(__wasm_simd128__) && !defined(MATRIX3D_PORTABLE_ARITHMETIC)
#define M3D_SSE 0
#define M3D_NEON 0
#include "simd/wasm/matrix3DSimdWasm.h"
#else
#define M3D_SSE 0
#define M3D_NEON 0
#include "simd/portable/matrix3DSimdPortable.h"
#endif

/*
 * The summation orders, once for every lane width V: `add` is the path's
 * lane-by-lane a + b, `zero` its +0.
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
/*
 * Defines both orders for lane type V, whose a + b is `add`, in functions
 * with the attributes `attr` (the AVX kernels' target): a template could
 * not carry the target of only its AVX instances.
 * The first operand is the one overwritten by SSE: the temporaries.
 */
#define M3D_SUMMATION_ORDERS(attr, V, add)                                 \
  attr static inline V m3dSumFirstOf(V p0, V p1, V p2, V p3, V zero) {     \
    const V last = add(p3, zero);                                          \
    V sum = add(p0, p1);                                                   \
    sum = add(sum, p2);                                                    \
    return add(sum, last);                                                 \
  }                                                                        \
  attr static inline V m3dProductFirstOf(V p0, V p1, V p2, V p3, V zero) { \
    const V last = add(p3, zero);                                          \
    V sum = add(p1, p0);                                                   \
    sum = add(p2, sum);                                                    \
    return add(last, sum);                                                 \
  }

M3D_SUMMATION_ORDERS(, m3dLanes, m3dAdd)

/*
 * (-s0, -s1, -s2, y3). Bit masks (and, or, xor) instead of the lane merge
 * shorten the chain by a cycle but measured slower in batches on Zen 3.
 */
static inline m3dLanes m3dNegWithLane3(m3dLanes s, m3dLanes y) {
  return m3dWithLane3(m3dNeg(s), y);
}

/*
 * The products r_k * s[k] with the group first: the operand order of every
 * product in the formulas (matrix element times weight), which is also the
 * only one NEON's by-element multiply has. With two NaNs the group's
 * survives.
 */
static inline m3dLanes m3dCombineSumFirst(const float* s, m3dLanes r0, m3dLanes r1, m3dLanes r2,
                                          m3dLanes r3) {
  m3dLanes p[4];
  m3dProducts(s, r0, r1, r2, r3, p);
  return m3dSumFirstOf(p[0], p[1], p[2], p[3], m3dZero());
}

static inline m3dLanes m3dCombineProductFirst(const float* s, m3dLanes r0, m3dLanes r1, m3dLanes r2,
                                              m3dLanes r3) {
  m3dLanes p[4];
  m3dProducts(s, r0, r1, r2, r3, p);
  return m3dProductFirstOf(p[0], p[1], p[2], p[3], m3dZero());
}

#endif /* MATRIX3D_SIMD_H */
