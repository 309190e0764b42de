/*
 * matrix3DSimd.h - the thin layer between the formulas and the vector unit.
 *
 * A m3dRow is four floats, one group Matrix[k] of a matrix. Every operation
 * works lane by lane and each lane is rounded exactly as the scalar formula
 * would be, so the SSE path and the portable path give the same bits.
 */
#ifndef MATRIX3D_SIMD_H
#define MATRIX3D_SIMD_H

#include "matrix3DExact.h"

#if defined(__SSE2__) && !defined(MATRIX3D_PORTABLE_ARITHMETIC)
#include <emmintrin.h>
#define M3D_SSE 1
#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif
#else
#define M3D_SSE 0
#endif

#if M3D_SSE

typedef __m128 m3dRow;

static inline m3dRow m3dLoad(const float* p) { return _mm_loadu_ps(p); }
static inline void m3dStore(float* p, m3dRow r) { _mm_storeu_ps(p, r); }
static inline m3dRow m3dZero(void) { return _mm_setzero_ps(); }
static inline m3dRow m3dSplat(float s) { return _mm_set1_ps(s); }

/*
 * a*b and a+b. Written as instructions so that no compiler can fuse them or
 * swap the operands: when both are NaN, x86 returns the first one's payload,
 * and a fixed order makes even NaN bits the same for every build.
 */
#if defined(__AVX__)
static inline m3dRow m3dMul(m3dRow a, m3dRow b) {
  m3dRow r;
  __asm__("vmulps %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
  return r;
}
static inline m3dRow m3dAdd(m3dRow a, m3dRow b) {
  m3dRow r;
  __asm__("vaddps %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
  return r;
}
#else
static inline m3dRow m3dMul(m3dRow a, m3dRow b) {
  __asm__("mulps %1, %0" : "+x"(a) : "xm"(b));
  return a;
}
static inline m3dRow m3dAdd(m3dRow a, m3dRow b) {
  __asm__("addps %1, %0" : "+x"(a) : "xm"(b));
  return a;
}
#endif

/* (r[k], r[k], r[k], r[k]) */
#define m3dSplatLane(r, k) _mm_shuffle_ps((r), (r), _MM_SHUFFLE((k), (k), (k), (k)))

/* -r: flips the sign bit of every lane, as scalar negation does. */
static inline m3dRow m3dNeg(m3dRow r) { return _mm_xor_ps(r, _mm_set1_ps(-0.0f)); }

/* (x0, x1, x2, y3) */
static inline m3dRow m3dWithLane3(m3dRow x, m3dRow y) {
#if defined(__SSE4_1__)
  return _mm_blend_ps(x, y, 0x8);
#else
  m3dRow hi = _mm_shuffle_ps(x, y, _MM_SHUFFLE(3, 3, 2, 2)); /* x2 x2 y3 y3 */
  return _mm_shuffle_ps(x, hi, _MM_SHUFFLE(2, 0, 1, 0));
#endif
}

/* Columns 0..2 of the 4x4 block r0..r3: c_k = (r0[k], r1[k], r2[k], r3[k]). */
static inline void m3dTranspose3(m3dRow r0, m3dRow r1, m3dRow r2, m3dRow r3, m3dRow* c0, m3dRow* c1,
                                 m3dRow* c2) {
  m3dRow a = _mm_unpacklo_ps(r0, r1); /* r00 r10 r01 r11 */
  m3dRow b = _mm_unpackhi_ps(r0, r1); /* r02 r12 r03 r13 */
  m3dRow c = _mm_unpacklo_ps(r2, r3); /* r20 r30 r21 r31 */
  m3dRow d = _mm_unpackhi_ps(r2, r3); /* r22 r32 r23 r33 */
  *c0 = _mm_movelh_ps(a, c);
  *c1 = _mm_movehl_ps(c, a);
  *c2 = _mm_movelh_ps(b, d);
}

#else /* portable path */

typedef struct {
  float v[4];
} m3dRow;

static inline m3dRow m3dLoad(const float* p) {
  m3dRow r;
  for (int i = 0; i < 4; i++) r.v[i] = p[i];
  return r;
}
static inline void m3dStore(float* p, m3dRow r) {
  for (int i = 0; i < 4; i++) p[i] = r.v[i];
}
static inline m3dRow m3dZero(void) { return m3dRow{{0.0f, 0.0f, 0.0f, 0.0f}}; }
static inline m3dRow m3dSplat(float s) { return m3dRow{{s, s, s, s}}; }
static inline m3dRow m3dMul(m3dRow a, m3dRow b) {
  for (int i = 0; i < 4; i++) {
    a.v[i] = a.v[i] * b.v[i];
    M3D_ROUNDED(a.v[i]);
  }
  return a;
}
static inline m3dRow m3dAdd(m3dRow a, m3dRow b) {
  for (int i = 0; i < 4; i++) {
    a.v[i] = a.v[i] + b.v[i];
    M3D_ROUNDED(a.v[i]);
  }
  return a;
}
static inline m3dRow m3dNeg(m3dRow r) {
  for (int i = 0; i < 4; i++) r.v[i] = -r.v[i];
  return r;
}
#define m3dSplatLane(r, k) m3dSplat((r).v[k])
static inline m3dRow m3dWithLane3(m3dRow x, m3dRow y) {
  x.v[3] = y.v[3];
  return x;
}
static inline void m3dTranspose3(m3dRow r0, m3dRow r1, m3dRow r2, m3dRow r3, m3dRow* c0, m3dRow* c1,
                                 m3dRow* c2) {
  m3dRow* out[3] = {c0, c1, c2};
  for (int k = 0; k < 3; k++) *out[k] = m3dRow{{r0.v[k], r1.v[k], r2.v[k], r3.v[k]}};
}

#endif

/*
 * Lane by lane, one row of a product or the image of a vector:
 *   sum from +0 over k = 0..3 of s[k] * r_k
 * (the +0 start turns a -0 sum into +0). sumFirst says whether each step is
 * sum + product, as in the matrix product, or product + sum, as in the
 * vector transform; the order only tells which NaN survives.
 */
static inline m3dRow m3dCombine4(const float* s, m3dRow r0, m3dRow r1, m3dRow r2, m3dRow r3,
                                 int sumFirst) {
#if M3D_SSE && defined(__AVX__)
  /* Broadcasts straight from memory cost no shuffle. */
  m3dRow s0 = m3dSplat(s[0]), s1 = m3dSplat(s[1]), s2 = m3dSplat(s[2]), s3 = m3dSplat(s[3]);
#else
  m3dRow w = m3dLoad(s);
  m3dRow s0 = m3dSplatLane(w, 0), s1 = m3dSplatLane(w, 1);
  m3dRow s2 = m3dSplatLane(w, 2), s3 = m3dSplatLane(w, 3);
#endif
  /* The first operand is the one overwritten by SSE: the temporaries. */
  m3dRow p0 = m3dMul(s0, r0), p1 = m3dMul(s1, r1), p2 = m3dMul(s2, r2), p3 = m3dMul(s3, r3);
  if (sumFirst) {
    m3dRow sum = m3dAdd(p0, m3dZero()); /* +0 is never NaN: order is free */
    sum = m3dAdd(sum, p1);
    sum = m3dAdd(sum, p2);
    return m3dAdd(sum, p3);
  }
  m3dRow sum = m3dAdd(p0, m3dZero());
  sum = m3dAdd(p1, sum);
  sum = m3dAdd(p2, sum);
  return m3dAdd(p3, sum);
}

#endif /* MATRIX3D_SIMD_H */
