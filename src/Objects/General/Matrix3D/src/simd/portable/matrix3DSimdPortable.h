/*
 * matrix3DSimdPortable.h - the four-lane primitives one lane at a time, for
 * targets without a vector path. Included through matrix3DSimd.h only.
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
 * paths give NaN.
 */
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#if defined(__AVX__)
#define M3D_LANE_OP(name, sse, avx, a64, arm, s390, ppc, op) \
  static inline float name(float a, float b) {               \
    float r;                                                 \
    __asm__(avx " %2, %1, %0" : "=x"(r) : "x"(a), "x"(b));   \
    return r;                                                \
  }
#else
#define M3D_LANE_OP(name, sse, avx, a64, arm, s390, ppc, op) \
  static inline float name(float a, float b) {               \
    __asm__(sse " %1, %0" : "+x"(a) : "x"(b));               \
    return a;                                                \
  }
#endif
#elif defined(__aarch64__) && (defined(__GNUC__) || defined(__clang__))
#define M3D_LANE_OP(name, sse, avx, a64, arm, s390, ppc, op)  \
  static inline float name(float a, float b) {                \
    float r;                                                  \
    __asm__(a64 " %s0, %s1, %s2" : "=w"(r) : "w"(a), "w"(b)); \
    return r;                                                 \
  }
#elif defined(__arm__) && defined(__ARM_FP) && (defined(__GNUC__) || defined(__clang__))
#define M3D_LANE_OP(name, sse, avx, a64, arm, s390, ppc, op) \
  static inline float name(float a, float b) {               \
    float r;                                                 \
    __asm__(arm " %0, %1, %2" : "=t"(r) : "t"(a), "t"(b));   \
    return r;                                                \
  }
#elif defined(__s390x__) && (defined(__GNUC__) || defined(__clang__))
#define M3D_LANE_OP(name, sse, avx, a64, arm, s390, ppc, op) \
  static inline float name(float a, float b) {               \
    __asm__(s390 " %0, %1" : "+f"(a) : "f"(b));              \
    return a;                                                \
  }
#elif defined(__powerpc64__) && (defined(__GNUC__) || defined(__clang__))
#define M3D_LANE_OP(name, sse, avx, a64, arm, s390, ppc, op) \
  static inline float name(float a, float b) {               \
    float r;                                                 \
    __asm__(ppc " %0, %1, %2" : "=f"(r) : "f"(a), "f"(b));   \
    return r;                                                \
  }
#else
#define M3D_LANE_OP(name, sse, avx, a64, arm, s390, ppc, op) \
  static inline float name(float a, float b) {               \
    float r = a op b;                                        \
    M3D_ROUNDED(r);                                          \
    return r;                                                \
  }
#endif
M3D_LANE_OP(m3dLaneMul, "mulss", "vmulss", "fmul", "vmul.f32", "meebr", "fmuls", *)
M3D_LANE_OP(m3dLaneAdd, "addss", "vaddss", "fadd", "vadd.f32", "aebr", "fadds", +)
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
template <int k>
static inline m3dLanes m3dMulLane(m3dLanes r, m3dLanes w) {
  return m3dMul(r, m3dSplatLane(w, k));
}
static inline void m3dProducts(const float* s, m3dLanes r0, m3dLanes r1, m3dLanes r2, m3dLanes r3,
                               m3dLanes p[4]) {
  const m3dLanes w = m3dLoad(s);
  p[0] = m3dMulLane<0>(r0, w), p[1] = m3dMulLane<1>(r1, w);
  p[2] = m3dMulLane<2>(r2, w), p[3] = m3dMulLane<3>(r3, w);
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
