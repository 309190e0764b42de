// Matrix3D against Eigen, GLM and cglm, and the file code against plain stdio.
// Benchmark names are operation/mode/library; bench/run tabulates them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Matrix3D.h"
#include "peers.h"

namespace {

// A quarter turn about z with a translation: signed permutation entries, so
// chains of products neither drift nor overflow.
void turnAndShift(float* m, float tx, float ty, float tz) {
  // Each group of four is a column of H, so x turns into y and y into -x. The point (1, 0, 0) goes
  // to (tx, 1 + ty, tz).
  const float values[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, tx, ty, tz, 1};
  std::memcpy(m, values, sizeof values);
}

// The alignment serves the peers that load 32 bytes aligned. f() exposes the same storage as a
// flat array of 16 floats, so Matrix3D and the peers work on one object without a copy.
struct alignas(32) Mat {
  Matrix3D m;
  float* f() { return &m[0][0]; }
};

// Two batches of 128 matrices at 64 bytes each come to 16 KB.
const int kBatch = 128;  // 128 pairs of matrices stay in L1

std::vector<Mat> batch(float shift) {
  std::vector<Mat> ms(kBatch);
  // Only the translation differs between entries: with shift 0.25, entry 4 gets (1, 1, -2).
  for (int i = 0; i < kBatch; i++) turnAndShift(ms[i].f(), shift * i, 1.0f, -0.5f * i);
  return ms;
}

// ---- products

template <typename Op>
void productLatency(benchmark::State& state, Op op) {
  // a is both input and result of op, while r stays constant. A call cannot start its arithmetic
  // on a before the previous one has delivered it, so the time per iteration is the latency of the
  // operation.
  Mat a, r;
  turnAndShift(a.f(), 1, 2, 3);
  turnAndShift(r.f(), 0.5f, -1, 2);
  for (auto _ : state) {
    op(a, r);  // each result feeds the next call
  }
  // Reading a after the loop keeps the whole chain of calls alive, so op must leave its result in
  // its first argument.
  benchmark::DoNotOptimize(a);
  state.SetItemsProcessed(state.iterations());
}

template <typename Op>
void productThroughput(benchmark::State& state, Op op) {
  std::vector<Mat> a = batch(0.25f), b = batch(-0.5f);
  for (auto _ : state) {
    // The pairs are independent, so the processor may overlap neighbouring calls. Each a[i] is
    // updated in place and carries over to the next iteration.
    for (int i = 0; i < kBatch; i++) op(a[i], b[i]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

// The call is written in terms of a and b, and its result must land in a. That is why the
// multiplyInv lines below pass b first and a second.
#define PRODUCT_BENCH(name, call)                       \
  void name##_latency(benchmark::State& s) {            \
    productLatency(s, [](Mat& a, Mat& b) { call; });    \
  }                                                     \
  void name##_throughput(benchmark::State& s) {         \
    productThroughput(s, [](Mat& a, Mat& b) { call; }); \
  }

// Multiply: result in the first operand. Inv: result in the second, so the
// latency chain runs through b.
PRODUCT_BENCH(multiply_matrix3D, matrix3DMultiply(a.m, b.m))
PRODUCT_BENCH(multiply_eigen, eigenMultiply(a.f(), b.f()))
PRODUCT_BENCH(multiply_glm, glmMultiply(a.f(), b.f()))
PRODUCT_BENCH(multiply_cglm, cglmMultiply(a.f(), b.f()))
PRODUCT_BENCH(multiply_cglmInline, cglmInlineMultiply(a.f(), b.f()))
PRODUCT_BENCH(multiplyInv_matrix3D, matrix3DMultiplyInv(b.m, a.m))
PRODUCT_BENCH(multiplyInv_eigen, eigenMultiplyInv(b.f(), a.f()))
PRODUCT_BENCH(multiplyInv_glm, glmMultiplyInv(b.f(), a.f()))
PRODUCT_BENCH(multiplyInv_cglm, cglmMultiplyInv(b.f(), a.f()))
PRODUCT_BENCH(multiplyInv_cglmInline, cglmInlineMultiplyInv(b.f(), a.f()))

// ---- vector transform

template <typename Op>
void vectorLatency(benchmark::State& state, Op op) {
  Mat m;
  turnAndShift(m.f(), 1, 2, 3);
  floatVector v;
  floatVectorInit(&v, 4);
  // w = 1 makes the translation count, and the bottom row 0 0 0 1 keeps it at 1 however often v is
  // transformed.
  v.data[0] = 1, v.data[1] = 2, v.data[2] = 3, v.data[3] = 1;
  // v is overwritten by each transform and read by the next, which forms the latency chain.
  for (auto _ : state) op(&v, m);
  benchmark::DoNotOptimize(v.data[0]);
  floatVectorFree(&v);
  state.SetItemsProcessed(state.iterations());
}

template <typename Op>
void vectorThroughput(benchmark::State& state, Op op) {
  Mat m;
  turnAndShift(m.f(), 1, 2, 3);
  std::vector<floatVector> vs(kBatch);
  for (int i = 0; i < kBatch; i++) {
    floatVectorInit(&vs[i], 4);
    // Vector i starts as (i, i + 1, i + 2, i + 3), so the entries of a batch differ.
    for (int k = 0; k < 4; k++) vs[i].data[k] = static_cast<float>(i + k);
  }
  for (auto _ : state) {
    for (int i = 0; i < kBatch; i++) op(&vs[i], m);
    benchmark::ClobberMemory();
  }
  // The loop goes by reference so that it releases the vectors that were initialised above, one
  // free for each init.
  for (auto& v : vs) floatVectorFree(&v);
  state.SetItemsProcessed(state.iterations() * kBatch);
}

// The call may hold several statements separated by semicolons, as the floatVector case does, but
// a comma outside parentheses would split it into further macro arguments.
#define VECTOR_BENCH(name, call)                               \
  void name##_latency(benchmark::State& s) {                   \
    vectorLatency(s, [](floatVector* v, Mat& m) { call; });    \
  }                                                            \
  void name##_throughput(benchmark::State& s) {                \
    vectorThroughput(s, [](floatVector* v, Mat& m) { call; }); \
  }

// Matrix3D receives the floatVector itself, while the peers get its bare data array.
VECTOR_BENCH(multiplyVector_matrix3D, matrix3DMultiplyVector(v, m.m))
VECTOR_BENCH(multiplyVector_eigen, eigenMultiplyVector(v->data, m.f()))
VECTOR_BENCH(multiplyVector_glm, glmMultiplyVector(v->data, m.f()))
VECTOR_BENCH(multiplyVector_cglm, cglmMultiplyVector(v->data, m.f()))
VECTOR_BENCH(multiplyVector_cglmInline, cglmInlineMultiplyVector(v->data, m.f()))
// What one allocation of the temporary costs on its own: a bare malloc/free
// pair, and the same through the float-vector module.
VECTOR_BENCH(multiplyVector_mallocFree, mallocFreePair(v->size); benchmark::DoNotOptimize(m))
VECTOR_BENCH(multiplyVector_floatVector, floatVector t;
             floatVectorInit(&t, static_cast<long>(v->size)); benchmark::DoNotOptimize(t.data);
             floatVectorFree(&t); benchmark::DoNotOptimize(m))

// ---- rigid inverse

template <typename Op>
void inverseLatency(benchmark::State& state, Op op) {
  Mat m;
  turnAndShift(m.f(), 1, 2, 3);
  // A rigid inverse undoes itself, so m alternates between two values and cannot grow: the
  // translation (1, 2, 3) becomes (-2, 1, -3) and then (1, 2, 3) again.
  for (auto _ : state) op(m);
  benchmark::DoNotOptimize(m);
  state.SetItemsProcessed(state.iterations());
}

template <typename Op>
void inverseThroughput(benchmark::State& state, Op op) {
  std::vector<Mat> ms = batch(0.75f);
  for (auto _ : state) {
    // Each matrix is inverted in place without reference to the others, so the calls can overlap.
    for (int i = 0; i < kBatch; i++) op(ms[i]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

#define INVERSE_BENCH(name, call)               \
  void name##_latency(benchmark::State& s) {    \
    inverseLatency(s, [](Mat& m) { call; });    \
  }                                             \
  void name##_throughput(benchmark::State& s) { \
    inverseThroughput(s, [](Mat& m) { call; }); \
  }

INVERSE_BENCH(inverse_matrix3D, matrix3DInverse(m.m))
INVERSE_BENCH(inverse_eigen, eigenInverse(m.f()))
INVERSE_BENCH(inverse_cglm, cglmInverse(m.f()))
INVERSE_BENCH(inverse_cglmInline, cglmInlineInverse(m.f()))

// ---- matrix files through an in-memory stream

template <typename Op>
void fileBench(benchmark::State& state, Op op, bool rotation = false) {
  // The buffer outlives the stream and is reused by later runs. The stdio writers produce 12
  // numbers of 16 characters and three newlines, 195 bytes, well within its size.
  static char buffer[4096];
  // Mode w+ permits both writing and reading, so one setup serves both kinds of benchmark.
  FILE* stream = fmemopen(buffer, sizeof buffer, "w+");
  Mat m;
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) m.m[r][c] = 10.0f * r + c + 0.25f - 17.125f * (r == 3);
  if (rotation) {
    // 30 degrees about z and a small shift: numbers that six decimals lose.
    matrix3DTranslationSet(m.m, 0.1f, -2.7182817f, 1e-7f, 1);
    // The first index is the column of H, so m.m[0][1] holds the sine and m.m[1][0] its negative,
    // which gives a positive turn about z.
    m.m[0][0] = m.m[1][1] = 0.8660254f;
    m.m[1][0] = -0.5f;
    m.m[0][1] = 0.5f;
  }
  // Writing once before the timing gives the read benchmarks a matrix to parse, and the flush
  // moves it from the stdio buffer into memory.
  matrix3DFileWrite(stream, m.m);
  std::fflush(stream);
  // op runs repeatedly on one stream, so it has to return to the start itself. The stdio peers do
  // so with fseek to offset 0.
  for (auto _ : state) op(stream, m);
  std::fclose(stream);
  state.SetItemsProcessed(state.iterations());
}

void fileWrite_matrix3D(benchmark::State& s) {
  fileBench(s, [](FILE* f, Mat& m) { matrix3DFileWrite(f, m.m); });
}
void fileWrite_stdio(benchmark::State& s) {
  fileBench(s, [](FILE* f, Mat& m) { stdioFileWrite(f, m.f()); });
}
// The lossless writer: where six decimals read back (the example, whose
// bytes are matrix3DFileWrite's), and for a rotation that needs more.
void fileWriteExact_matrix3D(benchmark::State& s) {
  fileBench(s, [](FILE* f, Mat& m) { matrix3DFileWriteExact(f, m.m); });
}
void fileWriteExact_stdio(benchmark::State& s) {
  fileBench(s, [](FILE* f, Mat& m) { stdioFileWriteNineDigits(f, m.f()); });
}
// The trailing true selects the rotation matrix, whose entries are not short decimals.
void fileWriteExactRotation_matrix3D(benchmark::State& s) {
  fileBench(
      s, [](FILE* f, Mat& m) { matrix3DFileWriteExact(f, m.m); }, true);
}
void fileWriteExactRotation_stdio(benchmark::State& s) {
  fileBench(
      s, [](FILE* f, Mat& m) { stdioFileWriteNineDigits(f, m.f()); }, true);
}
void fileRead_matrix3D(benchmark::State& s) {
  fileBench(s, [](FILE* f, Mat& m) { matrix3DFileRead(f, m.m); });
}
// stdioFileRead ends the process when a number is missing, so this depends on the matrix written
// during setup.
void fileRead_stdio(benchmark::State& s) {
  fileBench(s, [](FILE* f, Mat& m) { stdioFileRead(f, m.f()); });
}

}  // namespace

// The pasted names must match the functions made by the benchmark macros above: multiply and glm
// refer to multiply_glm_latency and multiply_glm_throughput.
#define REGISTER_PAIR(op, lib)                                 \
  BENCHMARK(op##_##lib##_latency)->Name(#op "/latency/" #lib); \
  BENCHMARK(op##_##lib##_throughput)->Name(#op "/throughput/" #lib)

REGISTER_PAIR(multiply, matrix3D);
REGISTER_PAIR(multiply, eigen);
REGISTER_PAIR(multiply, glm);
REGISTER_PAIR(multiply, cglm);
REGISTER_PAIR(multiply, cglmInline);
REGISTER_PAIR(multiplyInv, matrix3D);
REGISTER_PAIR(multiplyInv, eigen);
REGISTER_PAIR(multiplyInv, glm);
REGISTER_PAIR(multiplyInv, cglm);
REGISTER_PAIR(multiplyInv, cglmInline);
REGISTER_PAIR(multiplyVector, matrix3D);
REGISTER_PAIR(multiplyVector, eigen);
REGISTER_PAIR(multiplyVector, glm);
REGISTER_PAIR(multiplyVector, cglm);
REGISTER_PAIR(multiplyVector, cglmInline);
// The two allocation costs are registered as if they were libraries, so they appear beside the
// transforms they help to explain.
REGISTER_PAIR(multiplyVector, mallocFree);
REGISTER_PAIR(multiplyVector, floatVector);
REGISTER_PAIR(inverse, matrix3D);
REGISTER_PAIR(inverse, eigen);
REGISTER_PAIR(inverse, cglm);
REGISTER_PAIR(inverse, cglmInline);
// The file benchmarks have no latency and throughput pair, so they are registered singly and the
// middle part of the name tells the stream or the data.
BENCHMARK(fileWrite_matrix3D)->Name("fileWrite/stream/matrix3D");
BENCHMARK(fileWrite_stdio)->Name("fileWrite/stream/stdio");
BENCHMARK(fileWriteExact_matrix3D)->Name("fileWriteExact/sixDecimals/matrix3D");
BENCHMARK(fileWriteExact_stdio)->Name("fileWriteExact/sixDecimals/stdio");
BENCHMARK(fileWriteExactRotation_matrix3D)->Name("fileWriteExact/rotation/matrix3D");
BENCHMARK(fileWriteExactRotation_stdio)->Name("fileWriteExact/rotation/stdio");
BENCHMARK(fileRead_matrix3D)->Name("fileRead/stream/matrix3D");
BENCHMARK(fileRead_stdio)->Name("fileRead/stream/stdio");

BENCHMARK_MAIN();
