/*
 * simd/wasm/lanes.h - the four-lane primitives in WebAssembly's 128-bit
 * SIMD (built with -msimd128, as the JavaScript package is). Included
 * through simd/packet.h only.
 *
 * f32x4.mul and f32x4.add round each lane once to nearest even, with
 * subnormals kept, as IEEE 754 says; WebAssembly has no fused form outside
 * the relaxed-SIMD proposal, which this path does not enable. A NaN result
 * is a NaN whose bits WebAssembly leaves to the engine
 * (docs/exactness.md#nan-payloads). Loads, stores, shuffles, splats and f32x4.neg move or
 * flip bits only: NaN payloads and signalling NaNs pass unchanged.
 */
#ifndef MATRIX3D_SIMD_WASM_H
#define MATRIX3D_SIMD_WASM_H

#include <wasm_simd128.h>

typedef v128_t m3dLanes;

static inline m3dLanes m3dLoad(const float* p) { return wasm_v128_load(p); }
static inline void m3dStore(float* p, m3dLanes r) { wasm_v128_store(p, r); }
static inline m3dLanes m3dZero(void) { return wasm_i32x4_const(0, 0, 0, 0); }
static inline m3dLanes m3dSplat(float s) { return wasm_f32x4_splat(s); }
static inline m3dLanes m3dMul(m3dLanes a, m3dLanes b) { return wasm_f32x4_mul(a, b); }
static inline m3dLanes m3dAdd(m3dLanes a, m3dLanes b) { return wasm_f32x4_add(a, b); }

/* (r[k], r[k], r[k], r[k]) */
#define m3dSplatLane(r, k) wasm_i32x4_shuffle((r), (r), (k), (k), (k), (k))

/* Four weights in a register, and r * w[k] lane by lane, r first. */
typedef m3dLanes m3dWeights;
static inline m3dWeights m3dLoadWeights(const float* p) { return m3dLoad(p); }
template <int k>
static inline m3dLanes m3dMulWeight(m3dLanes r, m3dWeights w) {
  return m3dMul(r, m3dSplatLane(w, k));
}

/* -r: flips the sign bit of every lane, NaNs included. */
static inline m3dLanes m3dNeg(m3dLanes r) { return wasm_f32x4_neg(r); }

/* (x0, x1, x2, y3) */
static inline m3dLanes m3dWithLane3(m3dLanes x, m3dLanes y) {
  return wasm_i32x4_shuffle(x, y, 0, 1, 2, 7);
}

/* q_k = (r0[k], r1[k], r2[k], r_k[3]) for k = 0, 1, 2. */
static inline void m3dTransposeRotation(m3dLanes r0, m3dLanes r1, m3dLanes r2, m3dLanes* q0,
                                        m3dLanes* q1, m3dLanes* q2) {
  *q0 = wasm_i32x4_shuffle(wasm_i32x4_shuffle(r0, r1, 0, 4, 3, 3), r2, 0, 1, 4, 2);
  *q1 = wasm_i32x4_shuffle(wasm_i32x4_shuffle(r0, r1, 1, 5, 7, 7), r2, 0, 1, 5, 2);
  *q2 = wasm_i32x4_shuffle(wasm_i32x4_shuffle(r0, r1, 2, 6, 2, 2), r2, 0, 1, 6, 7);
}

/* Four packed points x0 y0 z0 x1 ... z3 as the lanes x = (x0..x3), y, z, and back. */
static inline void m3dLoadPoints(const float* p, m3dLanes* x, m3dLanes* y, m3dLanes* z) {
  const m3dLanes a = m3dLoad(p), b = m3dLoad(p + 4), c = m3dLoad(p + 8);
  *x = wasm_i32x4_shuffle(wasm_i32x4_shuffle(a, b, 0, 3, 6, 6), c, 0, 1, 2, 5);
  *y = wasm_i32x4_shuffle(wasm_i32x4_shuffle(a, b, 1, 4, 7, 7), c, 0, 1, 2, 6);
  *z = wasm_i32x4_shuffle(wasm_i32x4_shuffle(a, b, 2, 5, 5, 5), c, 0, 1, 4, 7);
}
/* No non-temporal stores in WebAssembly: plain ones (kStream is ignored). */
#define M3D_STREAMS 0
static inline void m3dStream(float* p, m3dLanes r) { m3dStore(p, r); }
static inline void m3dStreamEnd(void) {}
template <bool kStream = false>
static inline void m3dStorePoints(float* p, m3dLanes x, m3dLanes y, m3dLanes z) {
  m3dStore(p, wasm_i32x4_shuffle(wasm_i32x4_shuffle(x, y, 0, 4, 1, 1), z, 0, 1, 4, 2));
  m3dStore(p + 4, wasm_i32x4_shuffle(wasm_i32x4_shuffle(y, z, 1, 5, 2, 2), x, 0, 1, 6, 2));
  m3dStore(p + 8, wasm_i32x4_shuffle(wasm_i32x4_shuffle(z, x, 2, 7, 3, 3), y, 0, 1, 7, 2));
}

#endif /* MATRIX3D_SIMD_WASM_H */
