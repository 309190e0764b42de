// The array calls against the peers' array forms (array_peers.cpp): points
// in cache (1 000 and 100 000) and out of it (100 million, 1.2 GB in and
// out, against a memcpy of the same bytes), many products and one parent
// with many children (1 000 and 1 000 000). Names "operation/size/library";
// times per point or per product (bench/table.py).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "Matrix3D.h"
#include "array_peers.h"

namespace {

// 64-byte aligned, touched once, so that page faults stay out of the timing
// (cglm's AVX kernels need 32-byte alignment of its matrices).
struct Floats {
  float* p;
  // aligned_alloc wants a size that is a multiple of the alignment, so the byte count is rounded
  // up to 64. For n = 3000, 12000 bytes become 12032.
  explicit Floats(size_t n)
      : p(static_cast<float*>(std::aligned_alloc(64, (n * 4 + 63) / 64 * 64))) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> d(-100.0f, 100.0f);
    // Only the first 2^20 floats are drawn at random and the rest repeat them, so p[1048576]
    // equals p[0]. This keeps the setup of 300 million floats short, and filling in ascending
    // order ensures that the source is already written.
    for (size_t i = 0; i < n; i++) p[i] = i < 1 << 20 ? d(random) : p[i % (1 << 20)];
  }
  ~Floats() { std::free(p); }
};

// Four columns of four floats: three orthonormal axes, then the translation. The point (1, 0, 0)
// maps to (1.86, -1.52, 2.45). It is not const because cglmPoints takes a plain float*.
float gPose[16] __attribute__((aligned(32))) = {0.36f, 0.48f, -0.8f, 0, -0.8f, 0.6f,  0,     0,
                                                0.48f, 0.64f, 0.6f,  0, 1.5f,  -2.0f, 3.25f, 1};

template <typename Call>
void points(benchmark::State& state, Call call) {
  const size_t n = static_cast<size_t>(state.range(0));
  Floats in(3 * n), out(3 * n);
  for (auto _ : state) {
    call(in.p, out.p, n);
    // Passing the pointer lets it escape, and ClobberMemory then makes the compiler assume the
    // array is read, so the stores cannot be dropped.
    benchmark::DoNotOptimize(out.p);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

// The expression may use just in, out, n and globals such as gPose, as the lambda captures
// nothing.
#define POINTS_BENCH(lib, expr)                                     \
  void points_##lib(benchmark::State& s) {                          \
    points(s, [](const float* in, float* out, size_t n) { expr; }); \
  }
POINTS_BENCH(matrix3D, matrix3DMultiplyPoints(reinterpret_cast<float (*)[4]>(gPose), in, out, n))
POINTS_BENCH(eigenHomogeneous, eigenHomogeneousPoints(gPose, in, out, n))
POINTS_BENCH(eigenLinear, eigenLinearPoints(gPose, in, out, n))
POINTS_BENCH(eigenAffine, eigenAffinePoints(gPose, in, out, n))
POINTS_BENCH(glmMat4, glmMat4Points(gPose, in, out, n))
POINTS_BENCH(glmMat3, glmMat3Points(gPose, in, out, n))
POINTS_BENCH(cglm, cglmPoints(gPose, in, out, n))
POINTS_BENCH(memcpy, std::memcpy(out, in, 3 * n * sizeof(float)))

template <typename Call>
void products(benchmark::State& state, Call call) {
  const size_t n = static_cast<size_t>(state.range(0));
  Floats a(16 * n), b(16 * n), out(16 * n);
  for (size_t i = 0; i < n; i++) {
    // Floats 3, 7, 11 and 15 are the bottom row of H in column-major order, so each matrix of a
    // becomes affine with the row 0 0 0 1.
    a.p[16 * i + 3] = a.p[16 * i + 7] = a.p[16 * i + 11] = 0, a.p[16 * i + 15] = 1;
  }
  for (auto _ : state) {
    // The results go to a third array, so each iteration multiplies the same inputs.
    call(out.p, a.p, b.p, n);
    benchmark::DoNotOptimize(out.p);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
// The cast makes indexing advance by whole matrices, so matrices(a)[0] below is the single parent.
Matrix3D* matrices(float* p) { return reinterpret_cast<Matrix3D*>(p); }

// The each benchmarks go through the same setup as the many ones and simply read the first matrix
// of a.
#define PRODUCTS_BENCH(name, expr)                                       \
  void name(benchmark::State& s) {                                       \
    products(s, [](float* out, float* a, float* b, size_t n) { expr; }); \
  }
PRODUCTS_BENCH(many_matrix3D, matrix3DMultiplyMany(matrices(out), matrices(a), matrices(b), n))
PRODUCTS_BENCH(many_eigen, eigenMany(out, a, b, n))
PRODUCTS_BENCH(many_glm, glmMany(out, a, b, n))
PRODUCTS_BENCH(many_cglm, cglmMany(out, a, b, n))
PRODUCTS_BENCH(each_matrix3D, matrix3DMultiplyEach(matrices(out), matrices(a)[0], matrices(b), n))
PRODUCTS_BENCH(each_eigen, eigenEach(out, a, b, n))
PRODUCTS_BENCH(each_glm, glmEach(out, a, b, n))
PRODUCTS_BENCH(each_cglm, cglmEach(out, a, b, n))

}  // namespace

// The Arg value arrives as state.range(0) and has to agree with the size written in the name,
// since the two are separate literals.
#define POINTS_SIZES(lib)                                        \
  BENCHMARK(points_##lib)->Name("points/1000/" #lib)->Arg(1000); \
  BENCHMARK(points_##lib)->Name("points/100000/" #lib)->Arg(100000)
POINTS_SIZES(matrix3D);
POINTS_SIZES(eigenHomogeneous);
POINTS_SIZES(eigenLinear);
POINTS_SIZES(eigenAffine);
POINTS_SIZES(glmMat4);
POINTS_SIZES(glmMat3);
POINTS_SIZES(cglm);
// Out of cache: the memory traffic is the limit, memcpy the yardstick.
BENCHMARK(points_matrix3D)->Name("pointsOutOfCache/100M/matrix3D")->Arg(100000000)->Iterations(3);
// The fixed count of 3 replaces the library's own choice of iterations, and must match the line
// above for a like comparison.
BENCHMARK(points_memcpy)->Name("pointsOutOfCache/100M/memcpy")->Arg(100000000)->Iterations(3);

// The function name is pasted from both arguments: many and cglm select many_cglm and give
// many/1000/cglm. At 1000000 each of the three arrays takes 64 MB.
#define PRODUCT_SIZES(op, lib)                               \
  BENCHMARK(op##_##lib)->Name(#op "/1000/" #lib)->Arg(1000); \
  BENCHMARK(op##_##lib)->Name(#op "/1000000/" #lib)->Arg(1000000)
PRODUCT_SIZES(many, matrix3D);
PRODUCT_SIZES(many, eigen);
PRODUCT_SIZES(many, glm);
PRODUCT_SIZES(many, cglm);
PRODUCT_SIZES(each, matrix3D);
PRODUCT_SIZES(each, eigen);
PRODUCT_SIZES(each, glm);
PRODUCT_SIZES(each, cglm);

BENCHMARK_MAIN();
