/*
 * simd/sse/lanes.h - the four-lane primitives on SSE2 (x86, 32- and 64-bit).
 * Included through simd/packet.h only.
 */
#ifndef MATRIX3D_SIMD_SSE_H
#define MATRIX3D_SIMD_SSE_H

#include <emmintrin.h>

#if M3D_ISA_SSE4_1
#include <smmintrin.h>
#endif
#if M3D_ISA_AVX
#include <immintrin.h>
#endif

typedef __m128 m3dLanes;

static inline m3dLanes m3dLoad(const float* p) { return _mm_loadu_ps(p); }
static inline void m3dStore(float* p, m3dLanes r) { _mm_storeu_ps(p, r); }
static inline m3dLanes m3dZero(void) { return _mm_setzero_ps(); }
static inline m3dLanes m3dSplat(float s) { return _mm_set1_ps(s); }

/*
 * a*b and a+b. Written as instructions so that no compiler can fuse them or
 * swap the operands: when both are NaN, x86 returns the first one's payload,
 * and a fixed order makes even NaN bits the same for every build.
 * In a build for AVX, VEX encodings, whose memory operands take any
 * address (the wider lanes write theirs the same way: simd/avx/,
 * simd/avx512/).
 */
#if M3D_ISA_AVX
static inline m3dLanes m3dMul(m3dLanes a, m3dLanes b) {
  m3dLanes r;
  __asm__("vmulps %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
  return r;
}
static inline m3dLanes m3dAdd(m3dLanes a, m3dLanes b) {
  m3dLanes r;
  __asm__("vaddps %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
  return r;
}
#else
/*
 * Register operands only: a legacy-SSE memory operand must be 16-byte
 * aligned, and the compiler would fold the caller's (unaligned) storage
 * into it. VEX memory operands above take any address.
 */
static inline m3dLanes m3dMul(m3dLanes a, m3dLanes b) {
  __asm__("mulps %1, %0" : "+x"(a) : "x"(b));
  return a;
}
static inline m3dLanes m3dAdd(m3dLanes a, m3dLanes b) {
  __asm__("addps %1, %0" : "+x"(a) : "x"(b));
  return a;
}
#endif

/* (r[k], r[k], r[k], r[k]) */
#define m3dSplatLane(r, k) _mm_shuffle_ps((r), (r), _MM_SHUFFLE((k), (k), (k), (k)))

#if M3D_ISA_AVX
/* Four weights, each broadcast straight from memory when used: no shuffle. */
typedef const float* m3dWeights;
static inline m3dWeights m3dLoadWeights(const float* p) { return p; }
template <int k>
static inline m3dLanes m3dMulWeight(m3dLanes r, m3dWeights w) {
  return m3dMul(r, _mm_set1_ps(w[k]));
}
#else
typedef m3dLanes m3dWeights;
static inline m3dWeights m3dLoadWeights(const float* p) { return _mm_loadu_ps(p); }
template <int k>
static inline m3dLanes m3dMulWeight(m3dLanes r, m3dWeights w) {
  return m3dMul(r, m3dSplatLane(w, k));
}
#endif

/* -r: flips the sign bit of every lane, as scalar negation does. */
static inline m3dLanes m3dNeg(m3dLanes r) { return _mm_xor_ps(r, _mm_set1_ps(-0.0f)); }

/* (x0, x1, x2, y3) */
static inline m3dLanes m3dWithLane3(m3dLanes x, m3dLanes y) {
#if M3D_ISA_SSE4_1
  return _mm_blend_ps(x, y, 0x8);
#else
  m3dLanes hi = _mm_shuffle_ps(x, y, _MM_SHUFFLE(3, 3, 2, 2)); /* x2 x2 y3 y3 */
  return _mm_shuffle_ps(x, hi, _MM_SHUFFLE(2, 0, 1, 0));
#endif
}

/*
 * The rotation block transposed, each group keeping its fourth element:
 * q_k = (r0[k], r1[k], r2[k], r_k[3]) for k = 0, 1, 2. Two shuffles deep;
 * with AVX, blends (which more ports run) for two of them.
 */
static inline void m3dTransposeRotation(m3dLanes r0, m3dLanes r1, m3dLanes r2, m3dLanes* q0,
                                        m3dLanes* q1, m3dLanes* q2) {
  const m3dLanes lo = _mm_unpacklo_ps(r0, r1); /* r00 r10 r01 r11 */
  const m3dLanes hi = _mm_unpackhi_ps(r0, r1); /* r02 r12 r03 r13 */
#if M3D_ISA_AVX
  *q0 = _mm_blend_ps(_mm_movelh_ps(lo, r2), r0, 0x8); /* r00 r10 r20 r03 */
  *q1 =
      _mm_blend_ps(_mm_shuffle_ps(lo, r2, _MM_SHUFFLE(3, 1, 3, 2)), r1, 0x8); /* r01 r11 r21 r13 */
#else
  const m3dLanes t0 = _mm_shuffle_ps(r2, r0, _MM_SHUFFLE(3, 0, 0, 0)); /* r20 .   .   r03 */
  const m3dLanes t1 = _mm_shuffle_ps(r2, r1, _MM_SHUFFLE(3, 1, 1, 1)); /* r21 .   .   r13 */
  *q0 = _mm_shuffle_ps(lo, t0, _MM_SHUFFLE(3, 0, 1, 0));               /* r00 r10 r20 r03 */
  *q1 = _mm_shuffle_ps(lo, t1, _MM_SHUFFLE(3, 0, 3, 2));               /* r01 r11 r21 r13 */
#endif
  *q2 = _mm_shuffle_ps(hi, r2, _MM_SHUFFLE(3, 2, 1, 0)); /* r02 r12 r22 r23 */
}

/*
 * Four packed points x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3 as the lanes
 * x = (x0..x3), y, z (bits unchanged), and back. Seven and nine shuffles.
 */
static inline void m3dLoadPoints(const float* p, m3dLanes* x, m3dLanes* y, m3dLanes* z) {
  const m3dLanes v0 = _mm_loadu_ps(p), v1 = _mm_loadu_ps(p + 4), v2 = _mm_loadu_ps(p + 8);
  const m3dLanes zx = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(2, 1, 3, 2));  /* z0 x1 z1 x2 */
  const m3dLanes zx2 = _mm_shuffle_ps(v1, v2, _MM_SHUFFLE(1, 0, 2, 1)); /* z1 x2 z2 x3 */
  const m3dLanes yy = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(3, 0, 1, 1));  /* y0 y0 y1 y2 */
  const m3dLanes yy2 = _mm_shuffle_ps(v1, v2, _MM_SHUFFLE(2, 2, 3, 0)); /* y1 y2 y3 y3 */
  *x = _mm_shuffle_ps(v0, zx2, _MM_SHUFFLE(3, 1, 3, 0));                /* x0 x1 x2 x3 */
  *y = _mm_shuffle_ps(yy, yy2, _MM_SHUFFLE(2, 1, 2, 0));                /* y0 y1 y2 y3 */
  *z = _mm_shuffle_ps(zx, v2, _MM_SHUFFLE(3, 0, 2, 0));                 /* z0 z1 z2 z3 */
}
/*
 * Non-temporal stores, past the caches (large outputs: no read of the lines
 * they fill), p 16-byte aligned; m3dStreamEnd orders them before the
 * stores after it. kStream picks them in m3dStorePoints.
 */
#define M3D_STREAMS 1
static inline void m3dStream(float* p, m3dLanes r) { _mm_stream_ps(p, r); }
static inline void m3dStreamEnd(void) { _mm_sfence(); }
template <bool kStream>
static inline void m3dPut(float* p, m3dLanes r) {
  if (kStream) {
    _mm_stream_ps(p, r);
  } else {
    _mm_storeu_ps(p, r);
  }
}

template <bool kStream = false>
static inline void m3dStorePoints(float* p, m3dLanes x, m3dLanes y, m3dLanes z) {
  const m3dLanes lo = _mm_unpacklo_ps(x, y);                                 /* x0 y0 x1 y1 */
  const m3dLanes hi = _mm_unpackhi_ps(x, y);                                 /* x2 y2 x3 y3 */
  const m3dLanes zx = _mm_shuffle_ps(z, lo, _MM_SHUFFLE(2, 2, 0, 0));        /* z0 z0 x1 x1 */
  const m3dLanes yz = _mm_shuffle_ps(lo, z, _MM_SHUFFLE(1, 1, 3, 3));        /* y1 y1 z1 z1 */
  const m3dLanes zx2 = _mm_shuffle_ps(z, hi, _MM_SHUFFLE(2, 2, 2, 2));       /* z2 z2 x3 x3 */
  const m3dLanes yz2 = _mm_shuffle_ps(hi, z, _MM_SHUFFLE(3, 3, 3, 3));       /* y3 y3 z3 z3 */
  m3dPut<kStream>(p, _mm_shuffle_ps(lo, zx, _MM_SHUFFLE(2, 0, 1, 0)));       /* x0 y0 z0 x1 */
  m3dPut<kStream>(p + 4, _mm_shuffle_ps(yz, hi, _MM_SHUFFLE(1, 0, 2, 0)));   /* y1 z1 x2 y2 */
  m3dPut<kStream>(p + 8, _mm_shuffle_ps(zx2, yz2, _MM_SHUFFLE(2, 0, 2, 0))); /* z2 x3 y3 z3 */
}

#endif /* MATRIX3D_SIMD_SSE_H */
