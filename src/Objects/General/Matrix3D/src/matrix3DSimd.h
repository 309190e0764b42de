/*
 * matrix3DSimd.h - the thin layer between the formulas and the vector unit.
 *
 * A m3dRow is four floats, one group Matrix[k] of a matrix. Every primitive
 * works lane by lane and rounds each lane exactly as the scalar formula
 * would. Each path lives in its own header:
 *   matrix3DSimdSse.h       x86-64 (SSE2, and its AVX encodings)
 *   matrix3DSimdPortable.h  plain C++, for other targets, or forced with
 *                           MATRIX3D_PORTABLE_ARITHMETIC
 * Loads and stores take any address a float may have.
 */
#ifndef MATRIX3D_SIMD_H
#define MATRIX3D_SIMD_H

#include "matrix3DExact.h"

#if defined(__SSE2__) && !defined(MATRIX3D_PORTABLE_ARITHMETIC)
#define M3D_SSE 1
#include "matrix3DSimdSse.h"
#else
#define M3D_SSE 0
#include "matrix3DSimdPortable.h"
#endif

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

/*
 * Lane by lane, sum from +0 over k = 0..3 of s[k] * r_k, each step
 * sum + product: one row of a matrix product. The +0 start turns a -0 sum
 * into +0; the operand order decides which NaN survives.
 */
static inline m3dRow m3dCombineSumFirst(const float* s, m3dRow r0, m3dRow r1, m3dRow r2,
                                        m3dRow r3) {
  m3dRow s0, s1, s2, s3;
  m3dSplat4(s, &s0, &s1, &s2, &s3);
  /* The first operand is the one overwritten by SSE: the temporaries. */
  m3dRow p0 = m3dMul(s0, r0), p1 = m3dMul(s1, r1), p2 = m3dMul(s2, r2), p3 = m3dMul(s3, r3);
  m3dRow sum = m3dAdd(p0, m3dZero()); /* +0 is never NaN: order is free */
  sum = m3dAdd(sum, p1);
  sum = m3dAdd(sum, p2);
  return m3dAdd(sum, p3);
}

/*
 * The same sum with each step product + sum: the image of a vector.
 */
static inline m3dRow m3dCombineProductFirst(const float* s, m3dRow r0, m3dRow r1, m3dRow r2,
                                            m3dRow r3) {
  m3dRow s0, s1, s2, s3;
  m3dSplat4(s, &s0, &s1, &s2, &s3);
  m3dRow p0 = m3dMul(s0, r0), p1 = m3dMul(s1, r1), p2 = m3dMul(s2, r2), p3 = m3dMul(s3, r3);
  m3dRow sum = m3dAdd(p0, m3dZero());
  sum = m3dAdd(p1, sum);
  sum = m3dAdd(p2, sum);
  return m3dAdd(p3, sum);
}

#endif /* MATRIX3D_SIMD_H */
