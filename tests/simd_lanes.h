// The primitives of one lane width (m3dPacket<W>, simd/packet.h) over
// plain float arrays, so that the one typed test of simd_primitives_test,
// built for the baseline, runs those built for AVX and AVX-512 too
// (simd_lanes_avx.cpp, simd_lanes_avx512.cpp, compiled with -mavx and
// -mavx512f). LanesOf<W>::ops is included where it is compiled.
#ifndef MATRIX3D_TEST_SIMD_LANES_H
#define MATRIX3D_TEST_SIMD_LANES_H

struct LaneOps {
  int lanes;
  // loaded := in, splat := s everywhere, zero := +0, groups := in[i % 4].
  void (*moveBits)(const float* in, float s, float* loaded, float* splat, float* zero,
                   float* groups);
  void (*mulAdd)(const float* a, const float* b, float* product, float* sum);
  // out[k * lanes + i] := a[i] * w[4 (i / 4) + k], k = 0..3.
  void (*mulWeights)(const float* a, const float* w, float* out);
  // Lane i of group g: the sum from +0 over k of r[k * lanes + i] * w[4g + k],
  // each step sum + product (sumFirst) or product + sum (productFirst).
  void (*combine)(const float* r, const float* w, float* sumFirst, float* productFirst);
  // lanes packed points in: the image vectors of their x, y and z
  // coordinates (storePointImages of loadPointWeights), and of c.
  void (*points)(const float* in, const float c[3], float* xs, float* ys, float* zs, float* coords);
  // out := in by non-temporal stores (out 16-byte aligned).
  void (*stream)(const float* in, float* out);
};

// The ops built for AVX (eight lanes; four in VEX encodings) and AVX-512
// (sixteen lanes), in the builds that hold them.
extern const LaneOps kAvxLanes;
extern const LaneOps kAvxFourLanes;
extern const LaneOps kAvx512Lanes;

#if defined(MATRIX3D_SIMD_H)
namespace {

template <int W>
struct LanesOf {
  typedef m3dPacket<W> P;
  typedef typename P::V V;
  static void moveBits(const float* in, float s, float* loaded, float* splat, float* zero,
                       float* groups) {
    P::store(loaded, P::load(in));
    P::store(splat, P::splat(s));
    P::store(zero, P::zero());
    P::store(groups, P::groups(in));
  }
  static void mulAdd(const float* a, const float* b, float* product, float* sum) {
    P::store(product, P::mul(P::load(a), P::load(b)));
    P::store(sum, P::add(P::load(a), P::load(b)));
  }
  static void mulWeights(const float* a, const float* w, float* out) {
    const V x = P::load(a);
    const typename P::Weights weights = P::weights(w);
    P::store(out, P::template mulWeight<0>(x, weights));
    P::store(out + W, P::template mulWeight<1>(x, weights));
    P::store(out + 2 * W, P::template mulWeight<2>(x, weights));
    P::store(out + 3 * W, P::template mulWeight<3>(x, weights));
  }
  static void combine(const float* r, const float* w, float* sumFirst, float* productFirst) {
    const typename P::Weights weights = P::weights(w);
    const V p0 = P::template mulWeight<0>(P::load(r), weights);
    const V p1 = P::template mulWeight<1>(P::load(r + W), weights);
    const V p2 = P::template mulWeight<2>(P::load(r + 2 * W), weights);
    const V p3 = P::template mulWeight<3>(P::load(r + 3 * W), weights);
    P::store(sumFirst, m3dSumFirstOf<P>(p0, p1, p2, p3));
    P::store(productFirst, m3dProductFirstOf<P>(p0, p1, p2, p3));
  }
  static void points(const float* in, const float c[3], float* xs, float* ys, float* zs,
                     float* coords) {
    V x[3], y[3], z[3], cs[3];
    P::loadPointWeights(in, x, y, z);
    P::template storePointImages<false>(xs, x);
    P::template storePointImages<false>(ys, y);
    P::template storePointImages<false>(zs, z);
    for (int v = 0; v < 3; v++) cs[v] = P::pointCoordinates(c, v);
    P::template storePointImages<false>(coords, cs);
  }
  static void stream(const float* in, float* out) {
    P::stream(out, P::load(in));
    m3dStreamEnd();
  }
  static constexpr LaneOps ops = {W, moveBits, mulAdd, mulWeights, combine, points, stream};
};

}  // namespace
#endif

#endif
