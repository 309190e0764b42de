/*
 * matrix3DArrayKernels.h - the array kernels, written once over the
 * primitives of matrix3DWide.h and built once per lane width: each source
 * that includes this names its build with M3D_ARRAY_KERNEL(name), whose
 * functions matrix3DArrays.cpp declares and chooses between.
 *
 * Every lane computes what the one-at-a-time function computes for its
 * element: the same products (the matrix element first) and the same sums
 * in the same order, so the bits are the same, NaN payloads included.
 * Nothing is allocated: a last partial block goes through a buffer on the
 * stack.
 */
#ifndef MATRIX3D_ARRAY_KERNELS_H
#define MATRIX3D_ARRAY_KERNELS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Matrix3D.h"
#include "matrix3DArrayKernelNames.h"
#include "matrix3DWide.h"

namespace {

const size_t kLanes = M3D_WIDE_LANES;

/*
 * The translation part of each image coordinate, the same for every point:
 * (Matrix[3][c] * w) + +0, the step of m3dProductFirstOf that may be taken
 * first (see there), with w = 1 for points and 0 for directions. Formed on
 * four lanes as matrix3DMultiplyVector forms it, then spread.
 */
struct PointsTransform {
  m3dWide m[3][3];  // m[v][j]: Matrix[j][c] for the coordinate c of each lane of image vector v
  m3dWide last[3];
};

PointsTransform pointsTransform(Matrix3D M, float w) {
  float last[4];
  m3dStore(last, m3dAdd(m3dMul(m3dLoad(M[3]), m3dSplat(w)), m3dZero()));
  PointsTransform t;
  for (int v = 0; v < 3; v++) {
    for (int j = 0; j < 3; j++) t.m[v][j] = m3dWidePointCoordinates(M[j], v);
    t.last[v] = m3dWidePointCoordinates(last, v);
  }
  return t;
}

// Image vector v of kLanes points: last + (p2 + (p1 + p0)), p_j = Matrix[j][c] * (x, y, z)[j].
inline m3dWide pointsImage(const PointsTransform& t, int v, m3dWide x, m3dWide y, m3dWide z) {
  const m3dWide p0 = m3dWideMul(t.m[v][0], x);
  const m3dWide p1 = m3dWideMul(t.m[v][1], y);
  const m3dWide p2 = m3dWideMul(t.m[v][2], z);
  return m3dWideAdd(t.last[v], m3dWideAdd(p2, m3dWideAdd(p1, p0)));
}

// kLanes points from in to out; all read before any is written.
template <bool kStream = false>
inline void pointsBlock(const PointsTransform& t, const float* in, float* out) {
  m3dWide x[3], y[3], z[3], r[3];
  m3dWideLoadPointWeights(in, x, y, z);
  for (int v = 0; v < 3; v++) r[v] = pointsImage(t, v, x[v], y[v], z[v]);
  m3dWideStorePointImages<kStream>(out, r);
}

// Fewer than kLanes points, through a block on the stack.
void pointsPart(const PointsTransform& t, const float* in, float* out, size_t count) {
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
  return M3D_STREAMS && in != out && bytes >= kStreamBytes;
}
inline bool alignedTo(const float* p, size_t bytes) {
  return reinterpret_cast<uintptr_t>(p) % bytes == 0;
}

// The image of kLanes / 4 vectors of four: lane group g is vector g.
inline m3dWide vectorsBlock(const m3dWide a[4], m3dWide v) {
  const m3dWide p0 = m3dWideMul(a[0], m3dWideSplatInGroups<0>(v));
  const m3dWide p1 = m3dWideMul(a[1], m3dWideSplatInGroups<1>(v));
  const m3dWide p2 = m3dWideMul(a[2], m3dWideSplatInGroups<2>(v));
  const m3dWide p3 = m3dWideMul(a[3], m3dWideSplatInGroups<3>(v));
  return m3dProductFirstOf(p0, p1, p2, p3, m3dWideZero());
}

// dst := H(A).H(B) with A's groups in a: kLanes / 4 groups of the product
// per operation, each from the groups of A weighted by B's. Everything is
// read before dst is written.
const int kChunks = static_cast<int>(16 / kLanes);

template <bool kStream = false>
inline void productOf(const m3dWide a[4], const float* B, float* dst) {
  m3dWide r[kChunks];
  for (int n = 0; n < kChunks; n++) {
    const m3dWide b = m3dWideLoad(B + n * kLanes);
    const m3dWide p0 = m3dWideMul(a[0], m3dWideSplatInGroups<0>(b));
    const m3dWide p1 = m3dWideMul(a[1], m3dWideSplatInGroups<1>(b));
    const m3dWide p2 = m3dWideMul(a[2], m3dWideSplatInGroups<2>(b));
    const m3dWide p3 = m3dWideMul(a[3], m3dWideSplatInGroups<3>(b));
    r[n] = m3dSumFirstOf(p0, p1, p2, p3, m3dWideZero());
  }
  for (int n = 0; n < kChunks; n++) {
    if (kStream) {
      m3dWideStream(dst + n * kLanes, r[n]);
    } else {
      m3dWideStore(dst + n * kLanes, r[n]);
    }
  }
}

inline void groupsOf(Matrix3D A, m3dWide a[4]) {
  for (int k = 0; k < 4; k++) a[k] = m3dWideGroups(A[k]);
}

}  // namespace

void M3D_ARRAY_KERNEL(Points)(Matrix3D M, const float* in, float* out, size_t count, float w) {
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

void M3D_ARRAY_KERNEL(Vectors)(Matrix3D M, const float* in, float* out, size_t count) {
  m3dWide a[4];
  groupsOf(M, a);
  const size_t perBlock = kLanes / 4;
  size_t n = 0;
  for (; count - n >= perBlock; n += perBlock) {
    m3dWideStore(out + 4 * n, vectorsBlock(a, m3dWideLoad(in + 4 * n)));
  }
  if (n < count) {
    float block[kLanes] = {};
    const size_t bytes = 4 * (count - n) * sizeof(float);
    std::memcpy(block, in + 4 * n, bytes);
    m3dWideStore(block, vectorsBlock(a, m3dWideLoad(block)));
    std::memcpy(out + 4 * n, block, bytes);
  }
}

namespace {

template <bool kStream>
void many(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count) {
  for (size_t n = 0; n < count; n++) {
    m3dWide a[4];
    groupsOf(A[n], a);
    productOf<kStream>(a, &B[n][0][0], &out[n][0][0]);
  }
}

template <bool kStream>
void each(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count) {
  m3dWide a[4];
  groupsOf(A, a);
  for (size_t n = 0; n < count; n++) productOf<kStream>(a, &B[n][0][0], &out[n][0][0]);
}

// Non-temporal stores for large outputs (see streamed) in 16-byte units:
// every product then starts on a 16-byte boundary.
inline bool streamedProducts(const Matrix3D* in, const Matrix3D* out, size_t count) {
  return streamed(in, &out[0][0][0], count * sizeof(Matrix3D)) && alignedTo(&out[0][0][0], 16);
}

}  // namespace

void M3D_ARRAY_KERNEL(Many)(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count) {
  if (streamedProducts(A, out, count) && B != out) {
    many<true>(out, A, B, count);
    m3dStreamEnd();
  } else {
    many<false>(out, A, B, count);
  }
}

void M3D_ARRAY_KERNEL(Each)(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count) {
  if (streamedProducts(B, out, count)) {
    each<true>(out, A, B, count);
    m3dStreamEnd();
  } else {
    each<false>(out, A, B, count);
  }
}

#endif /* MATRIX3D_ARRAY_KERNELS_H */
