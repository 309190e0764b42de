// The peers' array forms: each a loop (or Eigen's expression) over whole
// arrays, compiled in its own translation unit with the benchmark's flags
// and never inlined into the timing loop, as calls into libMatrix3D.a are
// not. Matrices are 16 floats in Matrix3D's layout (column-major H);
// points packed x y z.
#ifndef MATRIX3D_BENCH_ARRAY_PEERS_H
#define MATRIX3D_BENCH_ARRAY_PEERS_H

#include <cstddef>

#define PEER_API __attribute__((noinline))

// out := images of n points under H(m)
PEER_API void eigenHomogeneousPoints(const float* m, const float* in, float* out, size_t n);
PEER_API void eigenLinearPoints(const float* m, const float* in, float* out, size_t n);
PEER_API void eigenAffinePoints(const float* m, const float* in, float* out, size_t n);
PEER_API void glmMat4Points(const float* m, const float* in, float* out, size_t n);
PEER_API void glmMat3Points(const float* m, const float* in, float* out, size_t n);
PEER_API void cglmPoints(float* m, const float* in, float* out, size_t n);
// out[i] := H(a[i]).H(b[i]), and H(a).H(b[i])
PEER_API void eigenMany(float* out, const float* a, const float* b, size_t n);
PEER_API void glmMany(float* out, const float* a, const float* b, size_t n);
PEER_API void cglmMany(float* out, float* a, float* b, size_t n);
PEER_API void eigenEach(float* out, const float* a, const float* b, size_t n);
PEER_API void glmEach(float* out, const float* a, const float* b, size_t n);
PEER_API void cglmEach(float* out, float* a, float* b, size_t n);

#endif
