/*
 * matrix3DSimd.h - the thin layer between the formulas and the vector unit.
 *
 * A m3dRow is four floats, one group Matrix[k] of a matrix. Every primitive
 * works lane by lane and rounds each lane exactly as the scalar formula
 * would. Each path lives in its own header:
 *   matrix3DSimdSse.h       x86-64 (SSE2, and its AVX encodings)
 *   matrix3DSimdNeon.h      aarch64 (NEON)
 *   matrix3DSimdPortable.h  one lane at a time, for other targets, or
 *                           forced with MATRIX3D_PORTABLE_ARITHMETIC
 * Loads and stores take any address a float may have.
 */
#ifndef MATRIX3D_SIMD_H
#define MATRIX3D_SIMD_H

#include "matrix3DExact.h"

/* MSVC defines no __SSE2__ and has no GCC-style asm: the portable path. */
#if defined(__SSE2__) && !defined(MATRIX3D_PORTABLE_ARITHMETIC)
#define M3D_SSE 1
#define M3D_NEON 0
#include "matrix3DSimdSse.h"
#elif defined(__aarch64__) && !defined(MATRIX3D_PORTABLE_ARITHMETIC)
#define M3D_SSE 0
#define M3D_NEON 1
#include "matrix3DSimdNeon.h"
#else
#define M3D_SSE 0
#define M3D_NEON 0
#include "matrix3DSimdPortable.h"
#endif

/*
 * (-s0, -s1, -s2, y3). Bit masks (and, or, xor) instead of the lane merge
 * shorten the chain by a cycle but measured slower in batches on Zen 3.
 */
static inline m3dRow m3dNegWithLane3(m3dRow s, m3dRow y) { return m3dWithLane3(m3dNeg(s), y); }

/* s[0], ..., s[3] broadcast to four rows. */
static inline void m3dSplat4(const float* s, m3dRow* s0, m3dRow* s1, m3dRow* s2, m3dRow* s3) {
#if M3D_SSE && defined(__AVX__)
  /* Broadcasts straight from memory cost no shuffle. */
  *s0 = m3dSplat(s[0]), *s1 = m3dSplat(s[1]), *s2 = m3dSplat(s[2]), *s3 = m3dSplat(s[3]);
#else
  m3dRow w = m3dLoad(s);
  *s0 = m3dSplatLane(w, 0), *s1 = m3dSplatLane(w, 1);
  *s2 = m3dSplatLane(w, 2), *s3 = m3dSplatLane(w, 3);
#endif
}

#if !M3D_NEON
/* r * w[k] lane by lane, r first (NEON has it as one instruction). */
template <int k>
static inline m3dRow m3dMulLane(m3dRow r, m3dRow w) {
  return m3dMul(r, m3dSplatLane(w, k));
}
#endif

/*
 * p_k = r_k * s[k] lane by lane, the row first: the operand order of every
 * product in the formulas (matrix element times weight), which is also the
 * only one NEON's by-element multiply has. With two NaNs the row's survives.
 */
static inline void m3dProducts(const float* s, m3dRow r0, m3dRow r1, m3dRow r2, m3dRow r3,
                               m3dRow p[4]) {
#if M3D_NEON
  const m3dRow w = m3dLoad(s);
  p[0] = m3dMulLane<0>(r0, w), p[1] = m3dMulLane<1>(r1, w);
  p[2] = m3dMulLane<2>(r2, w), p[3] = m3dMulLane<3>(r3, w);
#else
  m3dRow s0, s1, s2, s3;
  m3dSplat4(s, &s0, &s1, &s2, &s3);
  p[0] = m3dMul(r0, s0), p[1] = m3dMul(r1, s1), p[2] = m3dMul(r2, s2), p[3] = m3dMul(r3, s3);
#endif
}

/*
 * Lane by lane, sum from +0 over k = 0..3 of r_k * s[k], each step
 * sum + product: one row of a matrix product.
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
 * of the other order turns into +0.
 */
static inline m3dRow m3dSumFirst(m3dRow p0, m3dRow p1, m3dRow p2, m3dRow p3) {
  /* The first operand is the one overwritten by SSE: the temporaries. */
  const m3dRow last = m3dAdd(p3, m3dZero()); /* +0 is never NaN: order is free */
  m3dRow sum = m3dAdd(p0, p1);
  sum = m3dAdd(sum, p2);
  return m3dAdd(sum, last);
}

/*
 * The same with each step product + sum, as in the image of a vector:
 * p3 + (p2 + (p1 + (p0 + +0))) computed as (p3 + +0) + (p2 + (p1 + p0)).
 * The last NaN in index order survives in both.
 */
static inline m3dRow m3dProductFirst(m3dRow p0, m3dRow p1, m3dRow p2, m3dRow p3) {
  const m3dRow last = m3dAdd(p3, m3dZero());
  m3dRow sum = m3dAdd(p1, p0);
  sum = m3dAdd(p2, sum);
  return m3dAdd(last, sum);
}

static inline m3dRow m3dCombineSumFirst(const float* s, m3dRow r0, m3dRow r1, m3dRow r2,
                                        m3dRow r3) {
  m3dRow p[4];
  m3dProducts(s, r0, r1, r2, r3, p);
  return m3dSumFirst(p[0], p[1], p[2], p[3]);
}

static inline m3dRow m3dCombineProductFirst(const float* s, m3dRow r0, m3dRow r1, m3dRow r2,
                                            m3dRow r3) {
  m3dRow p[4];
  m3dProducts(s, r0, r1, r2, r3, p);
  return m3dProductFirst(p[0], p[1], p[2], p[3]);
}

#endif /* MATRIX3D_SIMD_H */
