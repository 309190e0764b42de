// The double path of the sine and cosine with fused multiply-adds (built
// with -mfma, run where the processor has FMA): fewer instructions and
// roundings, the same floats (trig/sin_cos_path.h).
#include <immintrin.h>

#include <cmath>

#include "trig/sin_cos_path.h"

namespace {

struct Fused {
  static constexpr bool kFused = true;
  static double mulAdd(double a, double b, double c) { return std::fma(a, b, c); }
  static __m128d mulAdd(__m128d a, __m128d b, __m128d c) { return _mm_fmadd_pd(a, b, c); }
  // In any rounding mode.
  static __m128d nearestInteger(__m128d a) {
    return _mm_round_pd(a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  }
};

}  // namespace

void m3dSinCosDegreesFma(float degrees, float* s, float* c) {
  sin_cos_path::degrees<Fused>(degrees, s, c);
}

void m3dSinCosRadiansFma(float radians, float* s, float* c) {
  sin_cos_path::radians<Fused>(radians, s, c);
}
