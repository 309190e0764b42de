// matrix3DRotationSet's common case in AVX2 with fused multiply-adds,
// compiled with -mavx2 -mfma. Called only where the processor has both
// (kernels/dispatch.h, which declares it), with the sine and cosine from
// the caller's double path; what the test leaves open goes to
// m3dRotationSetBounded.
#include <immintrin.h>

#include "rotation/axis_angle.h"

namespace {

// Lanes 0 to 2 of column j's a_j (the same in each) and a_k with the sign
// of s [u]x, k the third index: (., a2, -a1), (-a2, ., a0), (a1, -a0, .).
// Lane 3 is a's, +0: the column's is then +0 whatever the signs, as
// v / |a|^2 is (v >= +0 on the double path).
inline __m256d axisJ(__m256d a, int j) {
  return j == 0   ? _mm256_permute4x64_pd(a, _MM_SHUFFLE(3, 0, 0, 0))
         : j == 1 ? _mm256_permute4x64_pd(a, _MM_SHUFFLE(3, 1, 1, 1))
                  : _mm256_permute4x64_pd(a, _MM_SHUFFLE(3, 2, 2, 2));
}
inline __m256d axisK(__m256d a, int j) {
  return j == 0   ? _mm256_xor_pd(_mm256_permute4x64_pd(a, _MM_SHUFFLE(3, 1, 2, 0)),
                                  _mm256_setr_pd(0.0, 0.0, -0.0, 0.0))
         : j == 1 ? _mm256_xor_pd(_mm256_permute4x64_pd(a, _MM_SHUFFLE(3, 0, 1, 2)),
                                  _mm256_setr_pd(-0.0, 0.0, 0.0, 0.0))
                  : _mm256_xor_pd(_mm256_permute4x64_pd(a, _MM_SHUFFLE(3, 2, 0, 1)),
                                  _mm256_setr_pd(0.0, -0.0, 0.0, 0.0));
}

// x with lane j of y.
inline __m256d withLane(__m256d x, __m256d y, int j) {
  return j == 0   ? _mm256_blend_pd(x, y, 1)
         : j == 1 ? _mm256_blend_pd(x, y, 2)
                  : _mm256_blend_pd(x, y, 4);
}

// The floats of value - bound for the three columns, + 0 with plusZero so
// that -0 is +0, and whether value + bound gives the same bits in all
// lanes. Values, not arrays, which GCC would keep in memory.
struct Rounded {
  __m128 lo0, lo1, lo2;
  bool same;
};
inline __m128 sameBits(__m128 x, __m128 y) {
  return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(x), _mm_castps_si128(y)));
}
inline Rounded roundColumns(__m256d column0, __m256d column1, __m256d column2, __m256d bound0,
                            __m256d bound1, __m256d bound2, bool plusZero) {
  const __m256d zero = _mm256_setzero_pd();
  __m256d below[3] = {_mm256_sub_pd(column0, bound0), _mm256_sub_pd(column1, bound1),
                      _mm256_sub_pd(column2, bound2)};
  __m256d above[3] = {_mm256_add_pd(column0, bound0), _mm256_add_pd(column1, bound1),
                      _mm256_add_pd(column2, bound2)};
  if (plusZero) {
    for (int j = 0; j < 3; j++) {
      below[j] = _mm256_add_pd(below[j], zero);
      above[j] = _mm256_add_pd(above[j], zero);
    }
  }
  Rounded r;
  r.lo0 = _mm256_cvtpd_ps(below[0]);
  r.lo1 = _mm256_cvtpd_ps(below[1]);
  r.lo2 = _mm256_cvtpd_ps(below[2]);
  const __m128 same = _mm_and_ps(_mm_and_ps(sameBits(r.lo0, _mm256_cvtpd_ps(above[0])),
                                            sameBits(r.lo1, _mm256_cvtpd_ps(above[1]))),
                                 sameBits(r.lo2, _mm256_cvtpd_ps(above[2])));
  r.same = _mm_movemask_ps(same) == 15;
  return r;
}

// The columns into Matrix, with the rest of the identity if mode is 1 and
// the fourth row kept otherwise.
inline int store(Matrix3D Matrix, Rounded r, long mode) {
  if (mode == 1) {
    _mm_storeu_ps(Matrix[3], _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f));
  } else {
    r.lo0 = _mm_blend_ps(r.lo0, _mm_loadu_ps(Matrix[0]), 8);
    r.lo1 = _mm_blend_ps(r.lo1, _mm_loadu_ps(Matrix[1]), 8);
    r.lo2 = _mm_blend_ps(r.lo2, _mm_loadu_ps(Matrix[2]), 8);
  }
  _mm_storeu_ps(Matrix[0], r.lo0);
  _mm_storeu_ps(Matrix[1], r.lo1);
  _mm_storeu_ps(Matrix[2], r.lo2);
  return 0;
}

// As m3dAxisAngleFast's second pass: a bound of 0 for the entries that are
// exactly 0 by their factors, (v, a_i or a_j) and (c on the diagonal, s or
// a_k off it); v / |a|^2 and s / |a| are 0 only where v and s are (no
// underflow: v is above 2^-320, |a|^2 below 2^257). Out of line, so that
// the common path keeps its vectors in registers.
M3D_OUT_OF_LINE int exactZeros(Matrix3D Matrix, __m256d a, __m256d column0, __m256d column1,
                               __m256d column2, __m256d vOver, __m256d sOver, __m256d cc,
                               float angle, long mode, bool degrees) {
  const __m256d zero = _mm256_setzero_pd();
  const __m256d vOrA =
      _mm256_or_pd(_mm256_cmp_pd(vOver, zero, _CMP_EQ_OQ), _mm256_cmp_pd(a, zero, _CMP_EQ_OQ));
  const __m256d sZero = _mm256_cmp_pd(sOver, zero, _CMP_EQ_OQ);
  const __m256d cZero = _mm256_cmp_pd(cc, zero, _CMP_EQ_OQ);
  const __m256d bound =
      _mm256_setr_pd(kM3dAxisAngleBound, kM3dAxisAngleBound, kM3dAxisAngleBound, 0.0);
  __m256d b[3];
  for (int j = 0; j < 3; j++) {
    const __m256d first = _mm256_or_pd(vOrA, _mm256_cmp_pd(axisJ(a, j), zero, _CMP_EQ_OQ));
    const __m256d second =
        withLane(_mm256_or_pd(sZero, _mm256_cmp_pd(axisK(a, j), zero, _CMP_EQ_OQ)), cZero, j);
    b[j] = _mm256_andnot_pd(_mm256_and_pd(first, second), bound);
  }
  const Rounded r = roundColumns(column0, column1, column2, b[0], b[1], b[2], true);
  if (r.same) return store(Matrix, r, mode);
  const __m128 axis = _mm256_cvtpd_ps(a);  // exact
  return m3dRotationSetBounded(Matrix, _mm_cvtss_f32(axis),
                               _mm_cvtss_f32(_mm_shuffle_ps(axis, axis, 1)),
                               _mm_cvtss_f32(_mm_shuffle_ps(axis, axis, 2)), angle, mode, degrees);
}

}  // namespace

// The block as m3dAxisAngleFast's, a column of four doubles a vector: lane
// i of column j is R(i, j) = v a_i a_j / |a|^2 + (c on the diagonal,
// +-s a_k / |a| off it), lane 3 is +0. a_i a_j is exact and v / |a|^2 and
// s / |a| are rounded once each, then one fused multiply-add: no more
// roundings than m3dAxisAnglePairs, so its error bounds and the common
// bound hold. The signs of the s terms go on the axis, c in by a blend.
M3D_INTERNAL int m3dRotationSetAvx2(Matrix3D Matrix, float ax, float ay, float az, float angle,
                                    long mode, double squared, double s, double c, double v,
                                    bool degrees) {
  const __m256d a = _mm256_cvtps_pd(_mm_setr_ps(ax, ay, az, 0.0f));
  const __m128d sq = _mm_set_sd(squared);
  const __m128d inverseSquared = _mm_div_sd(_mm_set_sd(1.0), sq);
  const __m128d inverse = _mm_mul_sd(_mm_sqrt_sd(sq, sq), inverseSquared);
  const __m256d vOver = _mm256_broadcastsd_pd(_mm_mul_sd(_mm_set_sd(v), inverseSquared));
  const __m256d sOver = _mm256_broadcastsd_pd(_mm_mul_sd(_mm_set_sd(s), inverse));
  const __m256d cc = _mm256_set1_pd(c);
  __m256d column[3];
  for (int j = 0; j < 3; j++) {
    column[j] = _mm256_fmadd_pd(_mm256_mul_pd(a, axisJ(a, j)), vOver,
                                withLane(_mm256_mul_pd(sOver, axisK(a, j)), cc, j));
  }
  const __m256d b = _mm256_setr_pd(kM3dAxisAngleBound, kM3dAxisAngleBound, kM3dAxisAngleBound, 0.0);
  const Rounded r = roundColumns(column[0], column[1], column[2], b, b, b, false);
  if (__builtin_expect(!r.same, 0)) {
    return exactZeros(Matrix, a, column[0], column[1], column[2], vOver, sOver, cc, angle, mode,
                      degrees);
  }
  return store(Matrix, r, mode);
}
