// matrix3DQuaternionSet's common case in AVX2 and FMA, compiled with
// -mavx2 -mfma. Called only where the processor has both
// (kernels/dispatch.h, which declares it); the other cases go to the slow
// path.
#include <immintrin.h>

#include <cmath>

#include "rotation/quaternion_set.h"

// The common case of a quaternion near unit length, four doubles a vector:
// the diagonal D = (R00, R11, R22, 0), P = (R02, R10, R21) and
// M = (R01, R12, R20), each entry in the lane of its row, so that every
// column is two blends; the test on the three at once. 1 / n is 2 - n
// (rotation/quaternion_set.h), so that no division is on the chain; any
// other length, and an entry this looser bound leaves open, go to the slow
// path, whose division decides nearly all of them.
M3D_INTERNAL int m3dQuaternionSetAvx2(Matrix3D Matrix, float w, float x, float y, float z,
                                      long mode, m3dRefusal refusal) {
  // The halves (w, x) and (y, z) converted apart: a 256-bit conversion
  // is twice as long.
  const __m128d low = _mm_cvtps_pd(_mm_unpacklo_ps(_mm_set_ss(w), _mm_set_ss(x)));
  const __m128d high = _mm_cvtps_pd(_mm_unpacklo_ps(_mm_set_ss(y), _mm_set_ss(z)));
  const __m256d q = _mm256_insertf128_pd(_mm256_castpd128_pd256(low), high, 1);
  const __m256d s = _mm256_mul_pd(q, q), q2 = _mm256_add_pd(q, q);
  // (ww + xx, ww + yy, ww + zz) - (yy + zz, xx + zz, xx + yy); the fourth
  // lanes the same sum, so D's is +0.
  const __m256d first = _mm256_add_pd(_mm256_permute4x64_pd(s, _MM_SHUFFLE(0, 0, 0, 0)),
                                      _mm256_permute4x64_pd(s, _MM_SHUFFLE(3, 3, 2, 1)));
  const __m256d second = _mm256_add_pd(_mm256_permute4x64_pd(s, _MM_SHUFFLE(0, 1, 1, 2)),
                                       _mm256_permute4x64_pd(s, _MM_SHUFFLE(3, 2, 3, 3)));
  // 2 - n = (1 - ww - yy) + (1 - xx - zz): the chain is the shortest so.
  const __m128d halves = _mm_fnmadd_pd(high, high, _mm_fnmadd_pd(low, low, _mm_set1_pd(1.0)));
  const __m256d inverse =
      _mm256_broadcastsd_pd(_mm_add_sd(halves, _mm_unpackhi_pd(halves, halves)));
  // U = (2xy, 2xz, 2yz), V = (2wz, 2wy, 2wx); U + V = (R10, R02, R21),
  // U - V = (R01, R20, R12), put in row order.
  const __m256d uLeft = _mm256_permute4x64_pd(q, _MM_SHUFFLE(3, 2, 1, 1));
  const __m256d uRight = _mm256_permute4x64_pd(q2, _MM_SHUFFLE(3, 3, 3, 2));
  const __m256d v = _mm256_mul_pd(_mm256_permute4x64_pd(q2, _MM_SHUFFLE(0, 0, 0, 0)),
                                  _mm256_permute4x64_pd(q, _MM_SHUFFLE(0, 1, 2, 3)));
  const __m256d plus = _mm256_permute_pd(_mm256_fmadd_pd(uLeft, uRight, v), 0x9);
  const __m256d minus =
      _mm256_permute4x64_pd(_mm256_fmsub_pd(uLeft, uRight, v), _MM_SHUFFLE(3, 1, 2, 0));
  const __m256d diagonal = _mm256_sub_pd(first, second);
  // + 0 in the same rounding turns a -0 numerator (-0 - +0) into +0; the
  // diagonal, a difference of non-negative sums, is never -0.
  const __m256d zero = _mm256_setzero_pd();
  const __m256d e[3] = {_mm256_mul_pd(diagonal, inverse), _mm256_fmadd_pd(plus, inverse, zero),
                        _mm256_fmadd_pd(minus, inverse, zero)};
  const __m128 d = _mm256_cvtpd_ps(e[0]), p = _mm256_cvtpd_ps(e[1]), m = _mm256_cvtpd_ps(e[2]);
  __m128 column[3] = {_mm_blend_ps(_mm_blend_ps(d, p, 2), m, 4),
                      _mm_blend_ps(_mm_blend_ps(d, m, 1), p, 4),
                      _mm_blend_ps(_mm_blend_ps(d, p, 1), m, 2)};
  // The test as m3dQuaternionLanes's with the bounds of 2 - n; the fourth
  // lanes always pass.
  const int nd = static_cast<int>(kM3dNearDiagonal), no = static_cast<int>(kM3dNearUnit);
  const int run = static_cast<int>(kM3dRun), half = static_cast<int>(kM3dHalfway);
  const int small = static_cast<int>(kM3dSmallest) - 1;
  const int smallDiagonal = static_cast<int>(kM3dSmallestDiagonal) - 1;
  const __m256i mask = _mm256_setr_epi32(run, 0x7fffffff, run, 0x7fffffff, run, 0x7fffffff, 0, 0);
  const __m256i offset[2] = {_mm256_setr_epi32(half - nd, 0, half - nd, 0, half - nd, 0, 0, 0),
                             _mm256_setr_epi32(half - no, 1, half - no, 1, half - no, 1, 0, 0)};
  const __m256i limit[2] = {_mm256_setr_epi32(2 * nd, smallDiagonal, 2 * nd, smallDiagonal, 2 * nd,
                                              smallDiagonal, -1, -1),
                            _mm256_setr_epi32(2 * no, small, 2 * no, small, 2 * no, small, -1, -1)};
  __m256i decided[3];
  for (int k = 0; k < 3; k++) {
    const int kind = k == 0 ? 0 : 1;
    const __m256i words =
        _mm256_and_si256(_mm256_sub_epi32(_mm256_castpd_si256(e[k]), offset[kind]), mask);
    decided[k] = _mm256_cmpgt_epi32(words, limit[kind]);
  }
  // The rounding mode and |1 - (2 - n)| <= 2^-20 (false for any n not
  // finite), the latter on the bits of 2 - n: bits - low, unsigned, at
  // most the width of the range; as signed, shifted by 2^63.
  __m256d one = _mm256_set1_pd(1.0);
  __asm__("" : "+x"(one));
  const __m256d nearest = _mm256_cmp_pd(
      _mm256_add_pd(one, _mm256_setr_pd(0x1p-60, -0x1p-60, 0x1p-60, -0x1p-60)), one, _CMP_EQ_OQ);
  const uint64_t top = 1ull << 63;
  const __m256i far = _mm256_cmpgt_epi64(
      _mm256_add_epi64(_mm256_castpd_si256(inverse),
                       _mm256_set1_epi64x(static_cast<int64_t>(top - kM3dNearUnitLow))),
      _mm256_set1_epi64x(static_cast<int64_t>(top + (kM3dNearUnitHigh - kM3dNearUnitLow))));
  const __m256i all = _mm256_andnot_si256(
      far, _mm256_and_si256(_mm256_and_si256(_mm256_castpd_si256(nearest), decided[0]),
                            _mm256_and_si256(decided[1], decided[2])));
  if (_mm256_movemask_epi8(all) != -1)
    return m3dQuaternionSetSlow(Matrix, w, x, y, z, mode, refusal);
  if (mode == 1) {
    _mm_storeu_ps(Matrix[3], _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f));
  } else {
    for (int j = 0; j < 3; j++) column[j] = _mm_blend_ps(column[j], _mm_loadu_ps(Matrix[j]), 8);
  }
  for (int j = 0; j < 3; j++) _mm_storeu_ps(Matrix[j], column[j]);
  return 0;
}
