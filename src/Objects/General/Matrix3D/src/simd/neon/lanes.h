/*
 * simd/neon/lanes.h - the four-lane primitives on NEON (aarch64).
 * Included through simd/packet.h only.
 */
#ifndef MATRIX3D_SIMD_NEON_H
#define MATRIX3D_SIMD_NEON_H

#include <arm_neon.h>

typedef float32x4_t m3dLanes;

/*
 * One ldr q: written as an instruction so that the compiler keeps it one
 * load and does not split it into lane inserts where it can see the stores
 * before it (as in the inverse, after its copy of the matrix).
 */
static inline m3dLanes m3dLoad(const float* p) {
  m3dLanes r;
  __asm__("ldr %q0, %1" : "=w"(r) : "m"(*reinterpret_cast<const float(*)[4]>(p)));
  return r;
}
static inline void m3dStore(float* p, m3dLanes r) { vst1q_f32(p, r); }
static inline m3dLanes m3dSplat(float s) { return vdupq_n_f32(s); }

/*
 * a*b and a+b. Written as instructions, as on SSE, so that no compiler can
 * fuse them into fmla or swap the operands: when both are NaN of the same
 * kind, aarch64 returns the first one's payload, as x86 does.
 */
static inline m3dLanes m3dMul(m3dLanes a, m3dLanes b) {
  m3dLanes r;
  __asm__("fmul %0.4s, %1.4s, %2.4s" : "=w"(r) : "w"(a), "w"(b));
  return r;
}
static inline m3dLanes m3dAdd(m3dLanes a, m3dLanes b) {
  m3dLanes r;
  __asm__("fadd %0.4s, %1.4s, %2.4s" : "=w"(r) : "w"(a), "w"(b));
  return r;
}

/*
 * Four weights in a register, and r * w[k] lane by lane, r first: one
 * by-element fmul, so that no broadcast is needed. A template, so that k is
 * an immediate at every optimisation level.
 */
typedef m3dLanes m3dWeights;
static inline m3dWeights m3dLoadWeights(const float* p) { return m3dLoad(p); }
template <int k>
static inline m3dLanes m3dMulWeight(m3dLanes r, m3dWeights w) {
  static_assert(k >= 0 && k < 4, "lane 0 to 3");
  m3dLanes p;
  __asm__("fmul %0.4s, %1.4s, %2.s[%3]" : "=w"(p) : "w"(r), "w"(w), "i"(k));
  return p;
}

/*
 * +0 in every lane, loaded from memory rather than made by movi: the load
 * unit is idle in the kernels, while the vector pipes that a movi would
 * take are their bottleneck. Asm, so that the compiler does not turn the
 * load back into a movi.
 */
static inline m3dLanes m3dZero(void) {
  static const float zeros[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  return m3dLoad(zeros);
}

/* (r[k], r[k], r[k], r[k]) */
#define m3dSplatLane(r, k) vdupq_laneq_f32((r), (k))

/* -r: flips the sign bit of every lane, as scalar negation does. */
static inline m3dLanes m3dNeg(m3dLanes r) { return vnegq_f32(r); }

/* (x0, x1, x2, y3) */
static inline m3dLanes m3dWithLane3(m3dLanes x, m3dLanes y) { return vcopyq_laneq_f32(x, 3, y, 3); }

/* q_k = (r0[k], r1[k], r2[k], r_k[3]) for k = 0, 1, 2: six permutes. */
static inline void m3dTransposeRotation(m3dLanes r0, m3dLanes r1, m3dLanes r2, m3dLanes* q0,
                                        m3dLanes* q1, m3dLanes* q2) {
  const m3dLanes a = vtrn1q_f32(r0, r1); /* r00 r10 r02 r12 */
  const m3dLanes b = vtrn2q_f32(r0, r1); /* r01 r11 r03 r13 */
  const m3dLanes c = vreinterpretq_f32_f64(
      vzip1q_f64(vreinterpretq_f64_f32(a), vreinterpretq_f64_f32(r2))); /* r00 r10 r20 r21 */
  *q0 = vcopyq_laneq_f32(c, 3, r0, 3);                                  /* r00 r10 r20 r03 */
  *q1 = vcopyq_laneq_f32(b, 2, r2, 1);                                  /* r01 r11 r21 r13 */
  *q2 = vreinterpretq_f32_f64(
      vzip2q_f64(vreinterpretq_f64_f32(a), vreinterpretq_f64_f32(r2))); /* r02 r12 r22 r23 */
}

/*
 * Four packed points x0 y0 z0 x1 ... z3 as the lanes x = (x0..x3), y, z
 * (bits unchanged), and back: one ld3 / st3.
 */
static inline void m3dLoadPoints(const float* p, m3dLanes* x, m3dLanes* y, m3dLanes* z) {
  const float32x4x3_t v = vld3q_f32(p);
  *x = v.val[0], *y = v.val[1], *z = v.val[2];
}
/* No non-temporal stores on this path: plain ones (kStream is ignored). */
#define M3D_STREAMS 0
static inline void m3dStream(float* p, m3dLanes r) { m3dStore(p, r); }
static inline void m3dStreamEnd(void) {}
template <bool kStream = false>
static inline void m3dStorePoints(float* p, m3dLanes x, m3dLanes y, m3dLanes z) {
  float32x4x3_t v;
  v.val[0] = x, v.val[1] = y, v.val[2] = z;
  vst3q_f32(p, v);
}

#endif /* MATRIX3D_SIMD_NEON_H */
