// Rotation constructors against GLM's and Eigen's: from an axis and an
// angle, from a quaternion, from Euler angles ZYX. "latency" feeds each
// result into the next call's angle; "throughput" runs a batch of 128
// different inputs. The quaternions are unit (the peers assume it; ours
// normalises as well).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Matrix3D.h"
#include "rotation_peers.h"

namespace {

struct alignas(32) Mat {
  Matrix3D m;
  float* f() { return &m[0][0]; }
};

const int kBatch = 128;

struct Input {
  float a, b, c, d;  // axis and degrees; a quaternion; three angles (d unused)
};

// Angles over many turns, axes and quaternions in every direction.
std::vector<Input> inputs(bool quaternions) {
  std::vector<Input> in(kBatch);
  for (int i = 0; i < kBatch; i++) {
    const float t = 0.37f * i;
    Input v = {std::sin(t) + 0.1f, std::cos(1.3f * t), std::sin(0.7f * t + 1), -170 + 2.7f * i};
    if (quaternions) {
      const float n = std::sqrt(v.a * v.a + v.b * v.b + v.c * v.c + 1);
      v = {1 / n, v.a / n, v.b / n, v.c / n};
    }
    in[i] = v;
  }
  return in;
}

template <typename Op>
void latency(benchmark::State& state, Op op, bool quaternions) {
  Mat m;
  Input v = inputs(quaternions)[5];
  for (auto _ : state) {
    op(m, v);
    // The next input depends on this result: +0 or a tiny change.
    const float feedback = m.m[0][1] * 1e-30f;
    v.d += feedback;
    v.a += feedback;
  }
  benchmark::DoNotOptimize(m);
  state.SetItemsProcessed(state.iterations());
}

template <typename Op>
void throughput(benchmark::State& state, Op op, bool quaternions) {
  std::vector<Mat> out(kBatch);
  const std::vector<Input> in = inputs(quaternions);
  for (auto _ : state) {
    for (int i = 0; i < kBatch; i++) op(out[i], in[i]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

}  // namespace

#define ROTATION_BENCH(op, lib, quaternions, call)             \
  void op##_##lib##_latency(benchmark::State& s) {             \
    latency(                                                   \
        s, [](Mat& m, const Input& v) { call; }, quaternions); \
  }                                                            \
  void op##_##lib##_throughput(benchmark::State& s) {          \
    throughput(                                                \
        s, [](Mat& m, const Input& v) { call; }, quaternions); \
  }                                                            \
  BENCHMARK(op##_##lib##_latency)->Name(#op "/latency/" #lib); \
  BENCHMARK(op##_##lib##_throughput)->Name(#op "/throughput/" #lib)

ROTATION_BENCH(rotationSet, matrix3D, false, matrix3DRotationSet(m.m, v.a, v.b, v.c, v.d, 1));
ROTATION_BENCH(rotationSet, glm, false, glmRotate(m.f(), v.a, v.b, v.c, v.d));
ROTATION_BENCH(rotationSet, eigen, false, eigenRotate(m.f(), v.a, v.b, v.c, v.d));
ROTATION_BENCH(quaternionSet, matrix3D, true, matrix3DQuaternionSet(m.m, v.a, v.b, v.c, v.d, 1));
ROTATION_BENCH(quaternionSet, glm, true, glmQuaternion(m.f(), v.a, v.b, v.c, v.d));
ROTATION_BENCH(quaternionSet, eigen, true, eigenQuaternion(m.f(), v.a, v.b, v.c, v.d));
ROTATION_BENCH(eulerSet, matrix3D, false,
               matrix3DEulerSet(m.m, "ZYX", v.d, 0.5f * v.d, 30 * v.a, 1));
ROTATION_BENCH(eulerSet, glm, false, glmEulerZYX(m.f(), v.d, 0.5f * v.d, 30 * v.a));
ROTATION_BENCH(eulerSet, eigen, false, eigenEulerZYX(m.f(), v.d, 0.5f * v.d, 30 * v.a));
