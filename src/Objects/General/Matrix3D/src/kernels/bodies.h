/*
 * kernels/bodies.h - every kernel, written once over the primitives of
 * simd/packet.h (m3dPacket<W>) and built once per lane width W:
 *   4 lanes       the path's own (included by the 4-lane sources through
 *                 kernels/dispatch.h; the entry points are inline there)
 *   M3D_KERNEL_AVX     8 lanes, in kernels/avx.cpp (-mavx); its
 *                 inverse is the four-lane one in VEX encodings
 *   M3D_KERNEL_AVX512  16 lanes, in kernels/avx512.cpp (-mavx512f):
 *                 the array kernels only
 * The entry points are m3d<Kernel>4, m3d<Kernel>Avx and m3d<Kernel>Avx512;
 * kernels/dispatch.h chooses among them per call.
 *
 * Every lane computes what the one-at-a-time function computes for its
 * element: the same products (the matrix element first) and the same sums
 * in the same order, so the bits are the same, NaN payloads included.
 * Nothing is allocated: a last partial block goes through a buffer on the
 * stack.
 */
#ifndef MATRIX3D_KERNELS_H
#define MATRIX3D_KERNELS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Matrix3D.h"
#include "simd/packet.h"

#if defined(M3D_KERNEL_AVX512)
#include "simd/avx512/lanes.h"
#define M3D_KERNEL_LANES 16
#define M3D_KERNEL(name) m3d##name##Avx512
#define M3D_KERNEL_ENTRY M3D_INTERNAL
#elif defined(M3D_KERNEL_AVX)
#include "simd/avx/lanes.h"
#define M3D_KERNEL_LANES 8
#define M3D_KERNEL(name) m3d##name##Avx
#define M3D_KERNEL_ENTRY M3D_INTERNAL
#else
#define M3D_KERNEL_LANES 4
#define M3D_KERNEL(name) m3d##name##4
#define M3D_KERNEL_ENTRY inline
#endif

namespace {
namespace kernels {

typedef m3dPacket<M3D_KERNEL_LANES> P;
typedef P::V V;
const size_t kLanes = P::kLanes;

// Written out: a loop would keep the groups in memory in some compilers.
inline void groupsOf(Matrix3D A, V a[4]) {
  a[0] = P::groups(A[0]), a[1] = P::groups(A[1]), a[2] = P::groups(A[2]), a[3] = P::groups(A[3]);
}

/*
 * dst := H(A).H(B) with A's groups in a: kLanes / 4 groups of the product
 * per operation, each the combination of the groups of A weighted by B's
 * (B[i][0..3] for group i), products the group first, summed as
 * m3dSumFirstOf. Everything is read before dst is written, so dst may be A
 * or B; the results go from registers to dst.
 */
const int kChunks = static_cast<int>(16 / kLanes);

template <bool kStream = false>
inline void productOf(const V a[4], const float* B, float* dst) {
  V r[kChunks];
  M3D_UNROLL(4)
  for (int n = 0; n < kChunks; n++) {
    const P::Weights b = P::weights(B + n * kLanes);
    const V p0 = P::mulWeight<0>(a[0], b);
    const V p1 = P::mulWeight<1>(a[1], b);
    const V p2 = P::mulWeight<2>(a[2], b);
    const V p3 = P::mulWeight<3>(a[3], b);
    r[n] = m3dSumFirstOf<P>(p0, p1, p2, p3);
  }
  M3D_UNROLL(4)
  for (int n = 0; n < kChunks; n++) {
    if (kStream) {
      P::stream(dst + n * kLanes, r[n]);
    } else {
      P::store(dst + n * kLanes, r[n]);
    }
  }
}

// The images of kLanes / 4 vectors of four at v: lane group g is vector g,
// v'[i] = sum over j of a[j][i] * v[j], summed as m3dProductFirstOf.
inline V vectorsBlock(const V a[4], const float* v) {
  const P::Weights w = P::weights(v);
  const V p0 = P::mulWeight<0>(a[0], w);
  const V p1 = P::mulWeight<1>(a[1], w);
  const V p2 = P::mulWeight<2>(a[2], w);
  const V p3 = P::mulWeight<3>(a[3], w);
  return m3dProductFirstOf<P>(p0, p1, p2, p3);
}

/*
 * The translation part of each image coordinate, the same for every point:
 * (Matrix[3][c] * w) + +0, the step of m3dProductFirstOf that may be taken
 * first (see there), with w = 1 for points and 0 for directions. Formed on
 * four lanes as matrix3DMultiplyVector forms it, then spread.
 */
struct PointsTransform {
  V m[3][3];  // m[v][j]: Matrix[j][c] for the coordinate c of each lane of image vector v
  V last[3];
};

inline PointsTransform pointsTransform(Matrix3D M, float w) {
  float last[4];
  m3dStore(last, m3dAdd(m3dMul(m3dLoad(M[3]), m3dSplat(w)), m3dZero()));
  PointsTransform t;
  for (int v = 0; v < 3; v++) {
    for (int j = 0; j < 3; j++) t.m[v][j] = P::pointCoordinates(M[j], v);
    t.last[v] = P::pointCoordinates(last, v);
  }
  return t;
}

// Image vector v of kLanes points: last + (p2 + (p1 + p0)), p_j = Matrix[j][c] * (x, y, z)[j].
inline V pointsImage(const PointsTransform& t, int v, V x, V y, V z) {
  const V p0 = P::mul(t.m[v][0], x);
  const V p1 = P::mul(t.m[v][1], y);
  const V p2 = P::mul(t.m[v][2], z);
  return P::add(t.last[v], P::add(p2, P::add(p1, p0)));
}

// kLanes points from in to out; all read before any is written.
template <bool kStream = false>
inline void pointsBlock(const PointsTransform& t, const float* in, float* out) {
  V x[3], y[3], z[3], r[3];
  P::loadPointWeights(in, x, y, z);
  for (int v = 0; v < 3; v++) r[v] = pointsImage(t, v, x[v], y[v], z[v]);
  P::storePointImages<kStream>(out, r);
}

// Fewer than kLanes points, through a block on the stack.
inline void pointsPart(const PointsTransform& t, const float* in, float* out, size_t count) {
  float block[3 * kLanes] = {};
  const size_t bytes = 3 * count * sizeof(float);
  std::memcpy(block, in, bytes);
  pointsBlock(t, block, block);
  std::memcpy(out, block, bytes);
}

/*
 * Outputs this large, to memory that does not hold the input, are written
 * with non-temporal stores where the path has them: past the caches, which
 * they would not fit, and without reading the lines they fill first (a
 * third of the memory traffic).
 */
const size_t kStreamBytes = size_t{16} << 20;
inline bool streamed(const void* in, const float* out, size_t bytes) {
  return P::kStreams && in != out && bytes >= kStreamBytes;
}
inline bool alignedTo(const float* p, size_t bytes) {
  return reinterpret_cast<uintptr_t>(p) % bytes == 0;
}

template <bool kStream>
inline void many(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count) {
  for (size_t n = 0; n < count; n++) {
    V a[4];
    groupsOf(A[n], a);
    productOf<kStream>(a, &B[n][0][0], &out[n][0][0]);
  }
}

template <bool kStream>
inline void each(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count) {
  V a[4];
  groupsOf(A, a);
  for (size_t n = 0; n < count; n++) productOf<kStream>(a, &B[n][0][0], &out[n][0][0]);
}

// Non-temporal stores for large outputs (see streamed) in 16-byte units:
// every product then starts on a 16-byte boundary.
inline bool streamedProducts(const Matrix3D* in, const Matrix3D* out, size_t count) {
  return streamed(in, &out[0][0][0], count * sizeof(Matrix3D)) && alignedTo(&out[0][0][0], 16);
}

}  // namespace kernels
}  // namespace

#if M3D_KERNEL_LANES <= 8
// dst := H(A).H(B) (matrix3DMultiply, matrix3DMultiplyInv).
M3D_KERNEL_ENTRY void M3D_KERNEL(Product)(Matrix3D A, Matrix3D B, Matrix3D dst) {
  kernels::V a[4];
  kernels::groupsOf(A, a);
  kernels::productOf(a, &B[0][0], &dst[0][0]);
}

// matrix3DInverse on four lanes (in VEX encodings in the AVX build, the
// translation's weights broadcast from memory).
M3D_KERNEL_ENTRY void M3D_KERNEL(Inverse)(Matrix3D mat) {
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
#endif

M3D_KERNEL_ENTRY void M3D_KERNEL(Points)(Matrix3D M, const float* in, float* out, size_t count,
                                         float w) {
  using namespace kernels;
  const PointsTransform t = pointsTransform(M, w);
  size_t n = 0;
  if (streamed(in, out, 3 * count * sizeof(float)) && alignedTo(out, sizeof(float))) {
    // The first few points (fewer than kLanes: 3n floats step through every
    // multiple of 4 bytes) so that the stores of the blocks are aligned.
    while (!alignedTo(out + 3 * n, kLanes * sizeof(float))) n++;
    pointsPart(t, in, out, n);
    for (; count - n >= kLanes; n += kLanes) pointsBlock<true>(t, in + 3 * n, out + 3 * n);
    m3dStreamEnd();
  }
  for (; count - n >= kLanes; n += kLanes) pointsBlock(t, in + 3 * n, out + 3 * n);
  if (n < count) pointsPart(t, in + 3 * n, out + 3 * n, count - n);
}

M3D_KERNEL_ENTRY void M3D_KERNEL(Vectors)(Matrix3D M, const float* in, float* out, size_t count) {
  using namespace kernels;
  V a[4];
  groupsOf(M, a);
  const size_t perBlock = kLanes / 4;
  size_t n = 0;
  for (; count - n >= perBlock; n += perBlock) P::store(out + 4 * n, vectorsBlock(a, in + 4 * n));
  if (n < count) {
    float block[kLanes] = {};
    const size_t bytes = 4 * (count - n) * sizeof(float);
    std::memcpy(block, in + 4 * n, bytes);
    P::store(block, vectorsBlock(a, block));
    std::memcpy(out + 4 * n, block, bytes);
  }
}

M3D_KERNEL_ENTRY void M3D_KERNEL(Many)(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count) {
  using namespace kernels;
  if (streamedProducts(A, out, count) && B != out) {
    many<true>(out, A, B, count);
    m3dStreamEnd();
  } else {
    many<false>(out, A, B, count);
  }
}

M3D_KERNEL_ENTRY void M3D_KERNEL(Each)(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count) {
  using namespace kernels;
  if (streamedProducts(B, out, count)) {
    each<true>(out, A, B, count);
    m3dStreamEnd();
  } else {
    each<false>(out, A, B, count);
  }
}

#endif /* MATRIX3D_KERNELS_H */
