/*
 * simd/portable/lanes.h - the four-lane primitives one lane at a time, for
 * targets without a vector path. Included through simd/packet.h only.
 */
#ifndef MATRIX3D_SIMD_PORTABLE_H
#define MATRIX3D_SIMD_PORTABLE_H

/*
 * One lane of a*b and a+b, a the first operand. Where GCC-style assembly
 * is available a scalar instruction pins the order, so that the NaN that
 * survives is the processor's choice for that order, the same in every
 * function and build: on x86-64 and aarch64 the one the vector path of the
 * same machine gives; on 32-bit ARM (VFP), s390x and POWER the one of
 * their own rules (RISC-V returns its default NaN whatever the operands).
 * Elsewhere (WebAssembly, MSVC) the operand order is the compiler's: the
 * same bits for every result that is not a NaN, and NaN where the vector
 * paths give NaN. The instructions are fp/arch.h's
 * M3D_ARCH_SCALAR_MUL / _ADD.
 */
#if defined(M3D_ARCH_SCALAR_MUL) && M3D_ARCH_SCALAR_TWO_OPERAND
#define M3D_LANE_OP(name, instruction, op)                                              \
  static inline float name(float a, float b) {                                          \
    float r;                                                                            \
    __asm__(instruction : "=" M3D_ARCH_SCALAR_REG(r) : "0"(a), M3D_ARCH_SCALAR_REG(b)); \
    return r;                                                                           \
  }
#elif defined(M3D_ARCH_SCALAR_MUL)
#define M3D_LANE_OP(name, instruction, op)                     \
  static inline float name(float a, float b) {                 \
    float r;                                                   \
    __asm__(instruction                                        \
            : "=" M3D_ARCH_SCALAR_REG(r)                       \
            : M3D_ARCH_SCALAR_REG(a), M3D_ARCH_SCALAR_REG(b)); \
    return r;                                                  \
  }
#else
#define M3D_LANE_OP(name, instruction, op)     \
  static inline float name(float a, float b) { \
    float r = a op b;                          \
    M3D_ROUNDED(r);                            \
    return r;                                  \
  }
#endif
M3D_LANE_OP(m3dLaneMul, M3D_ARCH_SCALAR_MUL, *)
M3D_LANE_OP(m3dLaneAdd, M3D_ARCH_SCALAR_ADD, +)
#undef M3D_LANE_OP

typedef struct {
  float v[4];
} m3dLanes;

static inline m3dLanes m3dLoad(const float* p) {
  m3dLanes r;
  for (int i = 0; i < 4; i++) r.v[i] = p[i];
  return r;
}
static inline void m3dStore(float* p, m3dLanes r) {
  for (int i = 0; i < 4; i++) p[i] = r.v[i];
}
static inline m3dLanes m3dZero(void) { return m3dLanes{{0.0f, 0.0f, 0.0f, 0.0f}}; }
static inline m3dLanes m3dSplat(float s) { return m3dLanes{{s, s, s, s}}; }
static inline m3dLanes m3dMul(m3dLanes a, m3dLanes b) {
  for (int i = 0; i < 4; i++) a.v[i] = m3dLaneMul(a.v[i], b.v[i]);
  return a;
}
static inline m3dLanes m3dAdd(m3dLanes a, m3dLanes b) {
  for (int i = 0; i < 4; i++) a.v[i] = m3dLaneAdd(a.v[i], b.v[i]);
  return a;
}
static inline m3dLanes m3dNeg(m3dLanes r) {
  for (int i = 0; i < 4; i++) r.v[i] = -r.v[i];
  return r;
}
#define m3dSplatLane(r, k) m3dSplat((r).v[k])
/* Four weights in a register, and r * w[k] lane by lane, r first. */
typedef m3dLanes m3dWeights;
static inline m3dWeights m3dLoadWeights(const float* p) { return m3dLoad(p); }
template <int k>
static inline m3dLanes m3dMulWeight(m3dLanes r, m3dWeights w) {
  return m3dMul(r, m3dSplatLane(w, k));
}
static inline m3dLanes m3dWithLane3(m3dLanes x, m3dLanes y) {
  x.v[3] = y.v[3];
  return x;
}
/* q_k = (r0[k], r1[k], r2[k], r_k[3]) for k = 0, 1, 2. */
static inline void m3dTransposeRotation(m3dLanes r0, m3dLanes r1, m3dLanes r2, m3dLanes* q0,
                                        m3dLanes* q1, m3dLanes* q2) {
  *q0 = m3dLanes{{r0.v[0], r1.v[0], r2.v[0], r0.v[3]}};
  *q1 = m3dLanes{{r0.v[1], r1.v[1], r2.v[1], r1.v[3]}};
  *q2 = m3dLanes{{r0.v[2], r1.v[2], r2.v[2], r2.v[3]}};
}

/* Four packed points x0 y0 z0 x1 ... z3 as the lanes x = (x0..x3), y, z, and back. */
static inline void m3dLoadPoints(const float* p, m3dLanes* x, m3dLanes* y, m3dLanes* z) {
  for (int i = 0; i < 4; i++) x->v[i] = p[3 * i], y->v[i] = p[3 * i + 1], z->v[i] = p[3 * i + 2];
}
/* No non-temporal stores on this path: plain ones (kStream is ignored). */
#define M3D_STREAMS 0
static inline void m3dStream(float* p, m3dLanes r) { m3dStore(p, r); }
static inline void m3dStreamEnd(void) {}
template <bool kStream = false>
static inline void m3dStorePoints(float* p, m3dLanes x, m3dLanes y, m3dLanes z) {
  for (int i = 0; i < 4; i++) p[3 * i] = x.v[i], p[3 * i + 1] = y.v[i], p[3 * i + 2] = z.v[i];
}

#endif /* MATRIX3D_SIMD_PORTABLE_H */
