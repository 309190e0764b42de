// matrix3DQuaternionSet's common case in AVX2, compiled with -mavx2.
// Called only where the processor has AVX2 (kernels/dispatch.h, which
// declares it); the other cases go to the slow path.
#include <immintrin.h>

#include <cmath>

#include "rotation/quaternion_set.h"

// The common case as m3dQuaternionSetQuick, four doubles a vector: the
// diagonal D = (R00, R11, R22, 0), P = (R02, R10, R21) and
// M = (R01, R12, R20), each entry in the lane of its row, so that every
// column is two blends; the test on the three at once.
M3D_INTERNAL int m3dQuaternionSetAvx2(Matrix3D Matrix, float w, float x, float y, float z,
                                      long mode, m3dRefusal refusal) {
  const __m256d q = _mm256_cvtps_pd(_mm_setr_ps(w, x, y, z));
  const __m256d s = _mm256_mul_pd(q, q), q2 = _mm256_add_pd(q, q);
  // (ww + xx, ww + yy, ww + zz) - (yy + zz, xx + zz, xx + yy); the fourth
  // lanes the same sum, so D's is +0.
  const __m256d first = _mm256_add_pd(_mm256_permute4x64_pd(s, _MM_SHUFFLE(0, 0, 0, 0)),
                                      _mm256_permute4x64_pd(s, _MM_SHUFFLE(3, 3, 2, 1)));
  const __m256d second = _mm256_add_pd(_mm256_permute4x64_pd(s, _MM_SHUFFLE(0, 1, 1, 2)),
                                       _mm256_permute4x64_pd(s, _MM_SHUFFLE(3, 2, 3, 3)));
  // n = (ww + xx) + (yy + zz) again in halves from the floats: the chain
  // through the division is shorter so.
  const __m128d wx = _mm_set_pd(x, w), yz = _mm_set_pd(z, y);
  const __m128d wxSquares = _mm_mul_pd(wx, wx), yzSquares = _mm_mul_pd(yz, yz);
  const __m128d n = _mm_add_sd(_mm_add_sd(wxSquares, _mm_unpackhi_pd(wxSquares, wxSquares)),
                               _mm_add_sd(yzSquares, _mm_unpackhi_pd(yzSquares, yzSquares)));
  const __m128d reciprocal = _mm_div_sd(_mm_set_sd(1.0), n);
  // U = (2xy, 2xz, 2yz), V = (2wz, 2wy, 2wx); U + V = (R10, R02, R21),
  // U - V = (R01, R20, R12), put in row order while the division runs
  // (+ 0 for -0; the diagonal, a difference of non-negative sums, is
  // never -0).
  const __m256d u = _mm256_mul_pd(_mm256_permute4x64_pd(q, _MM_SHUFFLE(3, 2, 1, 1)),
                                  _mm256_permute4x64_pd(q2, _MM_SHUFFLE(3, 3, 3, 2)));
  const __m256d v = _mm256_mul_pd(_mm256_permute4x64_pd(q2, _MM_SHUFFLE(0, 0, 0, 0)),
                                  _mm256_permute4x64_pd(q, _MM_SHUFFLE(0, 1, 2, 3)));
  const __m256d zero = _mm256_setzero_pd();
  const __m256d plus = _mm256_add_pd(_mm256_permute_pd(_mm256_add_pd(u, v), 0x9), zero);
  const __m256d minus =
      _mm256_add_pd(_mm256_permute4x64_pd(_mm256_sub_pd(u, v), _MM_SHUFFLE(3, 1, 2, 0)), zero);
  const __m256d diagonal = _mm256_sub_pd(first, second);
  const __m256d inverse = _mm256_broadcastsd_pd(reciprocal);
  const __m256d e[3] = {_mm256_mul_pd(diagonal, inverse), _mm256_mul_pd(plus, inverse),
                        _mm256_mul_pd(minus, inverse)};
  const __m128 d = _mm256_cvtpd_ps(e[0]), p = _mm256_cvtpd_ps(e[1]), m = _mm256_cvtpd_ps(e[2]);
  __m128 column[3] = {_mm_blend_ps(_mm_blend_ps(d, p, 2), m, 4),
                      _mm_blend_ps(_mm_blend_ps(d, m, 1), p, 4),
                      _mm_blend_ps(_mm_blend_ps(d, p, 1), m, 2)};
  // The test as m3dQuaternionLanes's; the fourth lanes always pass.
  const int nd = static_cast<int>(kM3dNearDiagonal), no = static_cast<int>(kM3dNear);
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
  __m256d one = _mm256_set1_pd(1.0);
  __asm__("" : "+x"(one));
  const __m256d nearest = _mm256_cmp_pd(
      _mm256_add_pd(one, _mm256_setr_pd(0x1p-60, -0x1p-60, 0x1p-60, -0x1p-60)), one, _CMP_EQ_OQ);
  const __m256d nn = _mm256_broadcastsd_pd(n);
  const __m256d accepted = _mm256_and_pd(_mm256_cmp_pd(nn, zero, _CMP_GT_OQ),
                                         _mm256_cmp_pd(nn, _mm256_set1_pd(HUGE_VAL), _CMP_LT_OQ));
  const __m256i all = _mm256_and_si256(
      _mm256_and_si256(_mm256_castpd_si256(_mm256_and_pd(nearest, accepted)), decided[0]),
      _mm256_and_si256(decided[1], decided[2]));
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
