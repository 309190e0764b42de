/*
 * matrix3DSimdPortable.h - the four-lane primitives in plain C++, for
 * targets without a vector path. Included through matrix3DSimd.h only.
 */
#ifndef MATRIX3D_SIMD_PORTABLE_H
#define MATRIX3D_SIMD_PORTABLE_H

/* Keeps four floats in a plain array and handles them one lane at a time; rows pass by value, so
   an operation can overwrite its parameters without touching the caller's operands. */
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
    /* Applied to each product on its own, since a multiply and a following add must round
       separately, never fused. */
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
  /* Negation, unlike 0 - x, also turns +0 into -0. */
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
  /* Lane 3 of the inputs is dropped: c1 becomes (r0[1], r1[1], r2[1], r3[1]). The inputs are
     copies, so an output may overwrite a caller's input row. */
  for (int k = 0; k < 3; k++) *out[k] = m3dRow{{r0.v[k], r1.v[k], r2.v[k], r3.v[k]}};
}

#endif /* MATRIX3D_SIMD_PORTABLE_H */
