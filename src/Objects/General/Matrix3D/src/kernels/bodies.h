/*
 * kernels/bodies.h - the body of every kernel, written once as a template
 * over the lane width: P is an m3dPacket<W> (simd/packet.h), four lanes
 * (the path's own), eight (simd/avx/lanes.h) or sixteen
 * (simd/avx512/lanes.h). The named kernels that callers reach instantiate
 * these: m3dPoints4 and the others on four lanes in kernels/dispatch.h,
 * m3dPointsAvx and m3dProductAvx in kernels/avx.cpp, m3dPointsAvx512 in
 * kernels/avx512.cpp. The inverse has a body on four lanes only.
 *
 * Every lane computes what the one-at-a-time function computes for its
 * element: the same products (the matrix element first) and the same sums
 * in the same order, so the bits are the same, NaN payloads included.
 * Nothing is allocated: a last partial block goes through a buffer on the
 * stack. Everything here has internal linkage: a body built with -mavx512f
 * is never merged with the same body built for the baseline.
 */
#ifndef MATRIX3D_KERNEL_BODIES_H
#define MATRIX3D_KERNEL_BODIES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Matrix3D.h"
#include "simd/packet.h"

namespace {
namespace kernels {

// Written out: a loop would keep the groups in memory in some compilers.
template <class P>
inline void groupsOf(Matrix3D A, typename P::V a[4]) {
  a[0] = P::groups(A[0]), a[1] = P::groups(A[1]), a[2] = P::groups(A[2]), a[3] = P::groups(A[3]);
}

/*
 * dst := H(A).H(B) with A's groups in a: kLanes / 4 groups of the product
 * per operation, each the combination of the groups of A weighted by B's
 * (B[i][0..3] for group i), products the group first, summed as
 * m3dSumFirstOf. Everything is read before dst is written, so dst may be A
 * or B; the results go from registers to dst.
 */
template <class P, bool kStream = false>
inline void productOf(const typename P::V a[4], const float* B, float* dst) {
  typedef typename P::V V;
  constexpr int kChunks = 16 / P::kLanes;
  V r[kChunks];
  M3D_UNROLL(4)
  for (int n = 0; n < kChunks; n++) {
    const typename P::Weights b = P::weights(B + n * P::kLanes);
    const V p0 = P::template mulWeight<0>(a[0], b);
    const V p1 = P::template mulWeight<1>(a[1], b);
    const V p2 = P::template mulWeight<2>(a[2], b);
    const V p3 = P::template mulWeight<3>(a[3], b);
    r[n] = m3dSumFirstOf<P>(p0, p1, p2, p3);
  }
  M3D_UNROLL(4)
  for (int n = 0; n < kChunks; n++) {
    if (kStream) {
      P::stream(dst + n * P::kLanes, r[n]);
    } else {
      P::store(dst + n * P::kLanes, r[n]);
    }
  }
}

// The images of kLanes / 4 vectors of four at v: lane group g is vector g,
// v'[i] = sum over j of a[j][i] * v[j], summed as m3dProductFirstOf.
template <class P>
inline typename P::V vectorsBlock(const typename P::V a[4], const float* v) {
  typedef typename P::V V;
  const typename P::Weights w = P::weights(v);
  const V p0 = P::template mulWeight<0>(a[0], w);
  const V p1 = P::template mulWeight<1>(a[1], w);
  const V p2 = P::template mulWeight<2>(a[2], w);
  const V p3 = P::template mulWeight<3>(a[3], w);
  return m3dProductFirstOf<P>(p0, p1, p2, p3);
}

/*
 * The translation part of each image coordinate, the same for every point:
 * (Matrix[3][c] * w) + +0, the step of m3dProductFirstOf that may be taken
 * first (see there), with w = 1 for points and 0 for directions. Formed on
 * four lanes as matrix3DMultiplyVector forms it, then spread.
 */
template <class P>
struct PointsTransform {
  typename P::V m[3]
                 [3];  // m[v][j]: Matrix[j][c] for the coordinate c of each lane of image vector v
  typename P::V last[3];
};

template <class P>
inline PointsTransform<P> pointsTransform(Matrix3D M, float w) {
  float last[4];
  m3dStore(last, m3dAdd(m3dMul(m3dLoad(M[3]), m3dSplat(w)), m3dZero()));
  PointsTransform<P> t;
  for (int v = 0; v < 3; v++) {
    for (int j = 0; j < 3; j++) t.m[v][j] = P::pointCoordinates(M[j], v);
    t.last[v] = P::pointCoordinates(last, v);
  }
  return t;
}

// Image vector v of kLanes points: last + (p2 + (p1 + p0)), p_j = Matrix[j][c] * (x, y, z)[j].
template <class P, class V = typename P::V>
inline V pointsImage(const PointsTransform<P>& t, int v, V x, V y, V z) {
  const V p0 = P::mul(t.m[v][0], x);
  const V p1 = P::mul(t.m[v][1], y);
  const V p2 = P::mul(t.m[v][2], z);
  return P::add(t.last[v], P::add(p2, P::add(p1, p0)));
}

// kLanes points from in to out; all read before any is written.
template <class P, bool kStream = false>
inline void pointsBlock(const PointsTransform<P>& t, const float* in, float* out) {
  typename P::V x[3], y[3], z[3], r[3];
  P::loadPointWeights(in, x, y, z);
  for (int v = 0; v < 3; v++) r[v] = pointsImage<P>(t, v, x[v], y[v], z[v]);
  P::template storePointImages<kStream>(out, r);
}

// Fewer than kLanes points, through a block on the stack.
template <class P>
inline void pointsPart(const PointsTransform<P>& t, const float* in, float* out, size_t count) {
  float block[3 * P::kLanes] = {};
  const size_t bytes = 3 * count * sizeof(float);
  std::memcpy(block, in, bytes);
  pointsBlock<P>(t, block, block);
  std::memcpy(out, block, bytes);
}

/*
 * Outputs this large, to memory that does not hold the input, are written
 * with non-temporal stores where the path has them: past the caches, which
 * they would not fit, and without reading the lines they fill first (a
 * third of the memory traffic).
 */
const size_t kStreamBytes = size_t{16} << 20;
template <class P>
inline bool streamed(const void* in, const float* out, size_t bytes) {
  return P::kStreams && in != out && bytes >= kStreamBytes;
}
inline bool alignedTo(const float* p, size_t bytes) {
  return reinterpret_cast<uintptr_t>(p) % bytes == 0;
}

template <class P, bool kStream>
inline void manyProducts(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count) {
  for (size_t n = 0; n < count; n++) {
    typename P::V a[4];
    groupsOf<P>(A[n], a);
    productOf<P, kStream>(a, &B[n][0][0], &out[n][0][0]);
  }
}

template <class P, bool kStream>
inline void eachProduct(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count) {
  typename P::V a[4];
  groupsOf<P>(A, a);
  for (size_t n = 0; n < count; n++) productOf<P, kStream>(a, &B[n][0][0], &out[n][0][0]);
}

// Non-temporal stores for large outputs (see streamed) in 16-byte units:
// every product then starts on a 16-byte boundary.
template <class P>
inline bool streamedProducts(const Matrix3D* in, const Matrix3D* out, size_t count) {
  return streamed<P>(in, &out[0][0][0], count * sizeof(Matrix3D)) && alignedTo(&out[0][0][0], 16);
}

// The bodies of the kernels.

// dst := H(A).H(B) (matrix3DMultiply, matrix3DMultiplyInv).
template <class P>
inline void product(Matrix3D A, Matrix3D B, Matrix3D dst) {
  typename P::V a[4];
  groupsOf<P>(A, a);
  productOf<P>(a, &B[0][0], &dst[0][0]);
}

// matrix3DInverse, on four lanes only (in VEX encodings in the AVX unit,
// the translation's weights broadcast from memory).
inline void inverse(Matrix3D mat) {
  // The four groups, read whole before anything is stored: the copy that
  // the result is computed from.
  const m3dLanes r0 = m3dLoad(mat[0]);
  const m3dLanes r1 = m3dLoad(mat[1]);
  const m3dLanes r2 = m3dLoad(mat[2]);
  const m3dLanes r3 = m3dLoad(mat[3]);
  const m3dWeights t = m3dLoadWeights(mat[3]);
  // Column k of the rotation block is row k of the inverse's rotation; the
  // fourth element of every group is kept as it was.
  m3dLanes q0, q1, q2;
  m3dTransposeRotation(r0, r1, r2, &q0, &q1, &q2);
  // Lane i: -((m[i][0]*t0 + m[i][1]*t1) + m[i][2]*t2), negated after the sum
  // so that a +0 sum becomes -0. Lane 3 is not used. Each product the
  // element first, as in every kernel.
  m3dLanes sum = m3dAdd(m3dMulWeight<0>(q0, t), m3dMulWeight<1>(q1, t));
  sum = m3dAdd(sum, m3dMulWeight<2>(q2, t));
  m3dStore(mat[0], q0);
  m3dStore(mat[1], q1);
  m3dStore(mat[2], q2);
  m3dStore(mat[3], m3dNegWithLane3(sum, r3));
}

// The image of one homogeneous 4-vector at v (matrix3DMultiplyVector), on four lanes.
inline m3dLanes vectorImage(Matrix3D M, const float* v) {
  typedef m3dPacket<4> P4;
  P4::V a[4];
  groupsOf<P4>(M, a);
  return vectorsBlock<P4>(a, v);
}

// matrix3DMultiplyPoints (w = 1) and matrix3DMultiplyDirections (w = 0).
template <class P>
inline void points(Matrix3D M, const float* in, float* out, size_t count, float w) {
  const size_t kLanes = P::kLanes;
  const PointsTransform<P> t = pointsTransform<P>(M, w);
  size_t n = 0;
  if (streamed<P>(in, out, 3 * count * sizeof(float)) && alignedTo(out, sizeof(float))) {
    // The first few points (fewer than kLanes: 3n floats step through every
    // multiple of 4 bytes) so that the stores of the blocks are aligned.
    while (!alignedTo(out + 3 * n, kLanes * sizeof(float))) n++;
    pointsPart<P>(t, in, out, n);
    for (; count - n >= kLanes; n += kLanes) pointsBlock<P, true>(t, in + 3 * n, out + 3 * n);
    m3dStreamEnd();
  }
  for (; count - n >= kLanes; n += kLanes) pointsBlock<P>(t, in + 3 * n, out + 3 * n);
  if (n < count) pointsPart<P>(t, in + 3 * n, out + 3 * n, count - n);
}

// matrix3DMultiplyVectors.
template <class P>
inline void vectors(Matrix3D M, const float* in, float* out, size_t count) {
  const size_t kLanes = P::kLanes;
  typename P::V a[4];
  groupsOf<P>(M, a);
  const size_t perBlock = kLanes / 4;
  size_t n = 0;
  for (; count - n >= perBlock; n += perBlock)
    P::store(out + 4 * n, vectorsBlock<P>(a, in + 4 * n));
  if (n < count) {
    float block[P::kLanes] = {};
    const size_t bytes = 4 * (count - n) * sizeof(float);
    std::memcpy(block, in + 4 * n, bytes);
    P::store(block, vectorsBlock<P>(a, block));
    std::memcpy(out + 4 * n, block, bytes);
  }
}

// matrix3DMultiplyMany: out[n] := H(A[n]).H(B[n]).
template <class P>
inline void many(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count) {
  if (streamedProducts<P>(A, out, count) && B != out) {
    manyProducts<P, true>(out, A, B, count);
    m3dStreamEnd();
  } else {
    manyProducts<P, false>(out, A, B, count);
  }
}

// matrix3DMultiplyEach: out[n] := H(A).H(B[n]).
template <class P>
inline void each(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count) {
  if (streamedProducts<P>(B, out, count)) {
    eachProduct<P, true>(out, A, B, count);
    m3dStreamEnd();
  } else {
    eachProduct<P, false>(out, A, B, count);
  }
}

}  // namespace kernels
}  // namespace

#endif /* MATRIX3D_KERNEL_BODIES_H */
