// matrix3DSinCos and matrix3DSinCosRadians against glibc's sincosf on the
// same inputs: 1024 angles spread over |x| <= 360 degrees and |x| <= 2 pi.
// For degrees sincosf gets x * (pi/180), as a caller would pass it.
// Names are sinCos/<degrees|radians>/<library>, as bench/table.py reads them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Matrix3D.h"

namespace {

#if !defined(__GLIBC__)
void sincosf(float x, float* s, float* c) {  // the C library's two calls elsewhere
  *s = std::sin(x);
  *c = std::cos(x);
}
#endif

const int kAngles = 1024;

std::vector<float> angles(float limit) {
  std::vector<float> x(kAngles);
  unsigned state = 12345;
  for (float& v : x) {
    state = state * 1103515245u + 12345u;
    v = limit * (static_cast<float>(state >> 8) * 0x1p-23f - 1.0f);
  }
  return x;
}

template <typename Op>
void sinCosBench(benchmark::State& state, float limit, Op op) {
  const std::vector<float> x = angles(limit);
  std::vector<float> s(kAngles), c(kAngles);
  for (auto _ : state) {
    for (int i = 0; i < kAngles; i++) op(x[i], &s[i], &c[i]);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(s.data());
  benchmark::DoNotOptimize(c.data());
  state.SetItemsProcessed(state.iterations() * kAngles);
}

void sinCos_degrees_matrix3D(benchmark::State& s) {
  sinCosBench(s, 360.0f, [](float x, float* sn, float* cs) { matrix3DSinCos(x, sn, cs); });
}
void sinCos_degrees_sincosf(benchmark::State& s) {
  sinCosBench(s, 360.0f, [](float x, float* sn, float* cs) { sincosf(x * 0.0174532925f, sn, cs); });
}
void sinCos_radians_matrix3D(benchmark::State& s) {
  sinCosBench(s, 6.28318531f,
              [](float x, float* sn, float* cs) { matrix3DSinCosRadians(x, sn, cs); });
}
void sinCos_radians_sincosf(benchmark::State& s) {
  sinCosBench(s, 6.28318531f, [](float x, float* sn, float* cs) { sincosf(x, sn, cs); });
}

}  // namespace

BENCHMARK(sinCos_degrees_matrix3D)->Name("sinCos/degrees/matrix3D");
BENCHMARK(sinCos_degrees_sincosf)->Name("sinCos/degrees/sincosf");
BENCHMARK(sinCos_radians_matrix3D)->Name("sinCos/radians/matrix3D");
BENCHMARK(sinCos_radians_sincosf)->Name("sinCos/radians/sincosf");
