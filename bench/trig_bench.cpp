// matrix3DSinCos and matrix3DSinCosRadians against glibc's sincosf on the
// same inputs, over |x| <= 360 degrees and |x| <= 2 pi, in three shapes:
//   random    65536 random angles: too many for a branch predictor to learn
//   sweep     1024 angles in increasing order, from -limit to limit
//   repeated  1024 random angles, the same ones on every pass
// For degrees sincosf gets x * (pi/180), as a caller would pass it. Names
// are sinCos/<deg|rad><Shape>/<library>, as bench/table.py reads them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Matrix3D.h"

namespace {

#if !defined(__GLIBC__)
void sincosf(float x, float* s, float* c) {  // the C library's two calls elsewhere
  *s = std::sin(x);
  *c = std::cos(x);
}
#endif

std::vector<float> randomAngles(float limit, int count) {
  std::vector<float> x(count);
  unsigned state = 12345;
  for (float& v : x) {
    state = state * 1103515245u + 12345u;
    v = limit * (static_cast<float>(state >> 8) * 0x1p-23f - 1.0f);
  }
  return x;
}

std::vector<float> sweep(float limit, int count) {
  std::vector<float> x(count);
  for (int i = 0; i < count; i++)
    x[i] = limit * (2.0f * static_cast<float>(i) / (count - 1) - 1.0f);
  return x;
}

template <typename Op>
void sinCosBench(benchmark::State& state, const std::vector<float>& x, Op op) {
  const int count = static_cast<int>(x.size());
  std::vector<float> s(count), c(count);
  for (auto _ : state) {
    for (int i = 0; i < count; i++) op(x[i], &s[i], &c[i]);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(s.data());
  benchmark::DoNotOptimize(c.data());
  state.SetItemsProcessed(state.iterations() * count);
}

const float kTurn = 360.0f, kTwoPi = 6.28318531f;

void degreesOurs(float x, float* s, float* c) { matrix3DSinCos(x, s, c); }
void degreesGlibc(float x, float* s, float* c) { sincosf(x * 0.0174532925f, s, c); }
void radiansOurs(float x, float* s, float* c) { matrix3DSinCosRadians(x, s, c); }
void radiansGlibc(float x, float* s, float* c) { sincosf(x, s, c); }

// Each shape for each unit, ours then glibc's.
const bool kRegistered = [] {
  struct Unit {
    const char* name;
    float limit;
    void (*ours)(float, float*, float*);
    void (*glibc)(float, float*, float*);
  };
  const Unit units[] = {{"deg", 360.0f, degreesOurs, degreesGlibc},
                        {"rad", 6.28318531f, radiansOurs, radiansGlibc}};
  for (const Unit& u : units) {
    const std::pair<const char*, std::vector<float>> shapes[] = {
        {"Random", randomAngles(u.limit, 65536)},
        {"Sweep", sweep(u.limit, 1024)},
        {"Repeated", randomAngles(u.limit, 1024)}};
    for (const auto& [shape, x] : shapes) {
      const std::string mode = std::string("sinCos/") + u.name + shape;
      benchmark::RegisterBenchmark(
          (mode + "/matrix3D").c_str(), [x, f = u.ours](benchmark::State& st) {
            sinCosBench(st, x, [f](float v, float* s, float* c) { f(v, s, c); });
          });
      benchmark::RegisterBenchmark(
          (mode + "/sincosf").c_str(), [x, f = u.glibc](benchmark::State& st) {
            sinCosBench(st, x, [f](float v, float* s, float* c) { f(v, s, c); });
          });
    }
  }
  return true;
}();

}  // namespace
