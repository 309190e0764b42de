// matrix3DQuaternionSet's common case in AVX2 and FMA, compiled with
// -mavx2 -mfma. Called only where the processor has both
// (kernels/dispatch.h, which declares it); the other cases go to the slow
// path.
#include <immintrin.h>

#include <cfloat>
#include <cmath>

#include "rotation/quaternion_set.h"

namespace {

// f in lane 0, the other lanes whatever its register holds: GCC clears
// them for _mm_set_ss, an instruction a float, where the empty asm only
// names the register; Clang drops lanes no one reads itself (and rejects
// the asm).
inline __m128 lane0(float f) {
#if defined(__clang__)
  return _mm_set_ss(f);
#else
  __m128 v;
  __asm__("" : "=x"(v) : "0"(f));
  return v;
#endif
}

// The columns times inverse (2 - n near unit length, else 1 / n), tested
// as m3dQuaternionLanes's entries with the bound of that inverse (near:
// kM3dNearUnit off the diagonal, else kM3dNear), the diagonal in lane j
// of column j, the fourth lanes always passing; and the rounding mode:
// probe +- 2^-60 is probe only when rounding to nearest (probe 2 - n, or
// 1 hidden from the optimiser). Matrix set as m3dQuaternionSetQuick's
// and true returned when all passes; false, Matrix untouched, otherwise.
inline bool finish(const __m256d c[3], __m256d inverse, __m256d probe, int near, long mode,
                   Matrix3D Matrix) {
  // + 0 in the same rounding turns a -0 (the fourth lanes' 0 - 0 among
  // them) into +0.
  const __m256d zero = _mm256_setzero_pd();
  const __m256d e[3] = {_mm256_fmadd_pd(c[0], inverse, zero), _mm256_fmadd_pd(c[1], inverse, zero),
                        _mm256_fmadd_pd(c[2], inverse, zero)};
  __m128 column[3] = {_mm256_cvtpd_ps(e[0]), _mm256_cvtpd_ps(e[1]), _mm256_cvtpd_ps(e[2])};
  const int nd = static_cast<int>(kM3dNearDiagonal), no = near;
  const int run = static_cast<int>(kM3dRun), half = static_cast<int>(kM3dHalfway);
  const int small = static_cast<int>(kM3dSmallest) - 1;
  const int smallDiagonal = static_cast<int>(kM3dSmallestDiagonal) - 1;
  const int lowOffset[2] = {half - no, half - nd}, highOffset[2] = {1, 0};
  const int lowLimit[2] = {2 * no, 2 * nd}, highLimit[2] = {small, smallDiagonal};
  const __m256i mask = _mm256_setr_epi32(run, 0x7fffffff, run, 0x7fffffff, run, 0x7fffffff, 0, 0);
  __m256i decided[3];
  for (int j = 0; j < 3; j++) {
    const int d0 = j == 0, d1 = j == 1, d2 = j == 2;
    const __m256i offset = _mm256_setr_epi32(lowOffset[d0], highOffset[d0], lowOffset[d1],
                                             highOffset[d1], lowOffset[d2], highOffset[d2], 0, 0);
    const __m256i limit = _mm256_setr_epi32(lowLimit[d0], highLimit[d0], lowLimit[d1],
                                            highLimit[d1], lowLimit[d2], highLimit[d2], -1, -1);
    const __m256i words =
        _mm256_and_si256(_mm256_sub_epi32(_mm256_castpd_si256(e[j]), offset), mask);
    decided[j] = _mm256_cmpgt_epi32(words, limit);
  }
  const __m256d nearest =
      _mm256_cmp_pd(_mm256_add_pd(probe, _mm256_setr_pd(0x1p-60, -0x1p-60, 0x1p-60, -0x1p-60)),
                    probe, _CMP_EQ_OQ);
  const __m256i all =
      _mm256_and_si256(_mm256_castpd_si256(nearest),
                       _mm256_and_si256(decided[0], _mm256_and_si256(decided[1], decided[2])));
  if (_mm256_movemask_epi8(all) != -1) return false;
  if (mode == 1) {
    _mm_storeu_ps(Matrix[3], _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f));
  } else {
    for (int j = 0; j < 3; j++) column[j] = _mm_blend_ps(column[j], _mm_loadu_ps(Matrix[j]), 8);
  }
  for (int j = 0; j < 3; j++) _mm_storeu_ps(Matrix[j], column[j]);
  return true;
}

}  // namespace

// The common case, a column a vector of four doubles: with
// V = (x, y, z, 0), column j is 2 v_j V + 2w (V x e_j) + g e_j,
// g = ww - xx - yy - zz, one FMA whose product is an exact 2 v_j v_i and
// whose addend is an exact 2w v_k (the signs by FMA's alternating forms)
// or g on the diagonal; then times 1 / n and converted: no shuffle after
// the products. Near unit length 1 / n is 2 - n (rotation/quaternion_set.h),
// so that no division is on the chain. The test on the three columns at
// once; n zero or not finite, another rounding mode, and an entry left
// open go to the slow path.
M3D_INTERNAL int m3dQuaternionSetAvx2(Matrix3D Matrix, float w, float x, float y, float z,
                                      long mode, m3dRefusal refusal) {
  // V, and (x, y) and (w, z) converted apart: their chains are shorter so.
  const __m128 xyFloats = _mm_unpacklo_ps(lane0(x), lane0(y));
  const __m256d v = _mm256_cvtps_pd(_mm_insert_ps(xyFloats, lane0(z), 0x28));
  const __m128d xy = _mm_cvtps_pd(xyFloats);
  const __m128d wz = _mm_cvtps_pd(_mm_unpacklo_ps(lane0(w), lane0(z)));
  // 2 - n = (1 - xx - ww) + (1 - yy - zz).
  const __m128d halves = _mm_fnmadd_pd(wz, wz, _mm_fnmadd_pd(xy, xy, _mm_set1_pd(1.0)));
  const __m128d twoLessN = _mm_add_sd(halves, _mm_unpackhi_pd(halves, halves));
  // (g, -g) from (ww - xx, zz + yy): within 2.01 * 2^-53 n of g.
  const __m128d squares = _mm_mul_pd(xy, xy);
  const __m128d parts = _mm_fmaddsub_pd(wz, wz, squares);
  const __m128d g = _mm_sub_pd(parts, _mm_shuffle_pd(parts, parts, 1));
  const __m256d plusG = _mm256_broadcastsd_pd(g);
  const __m256d minusG = _mm256_permute4x64_pd(_mm256_castpd128_pd256(g), 0x55);
  const __m256d v2 = _mm256_add_pd(v, v);
  const __m256d twoW = _mm256_broadcastsd_pd(_mm_add_sd(wz, wz));
  __m256d c[3];
  // Column 0: (2xx + g, 2xy + 2wz, 2xz - 2wy, 0), fmaddsub (-, +, -, +).
  const __m256d w0 = _mm256_blend_pd(
      _mm256_mul_pd(_mm256_permute4x64_pd(v, _MM_SHUFFLE(3, 1, 2, 3)), twoW), minusG, 1);
  c[0] = _mm256_fmaddsub_pd(_mm256_broadcastsd_pd(_mm256_castpd256_pd128(v2)), v, w0);
  // Column 1: (2xy - 2wz, 2yy + g, 2yz + 2wx, 0), 2w negated in lane 0.
  const __m256d w1 =
      _mm256_blend_pd(_mm256_mul_pd(_mm256_permute4x64_pd(v, _MM_SHUFFLE(3, 0, 1, 2)),
                                    _mm256_xor_pd(twoW, _mm256_setr_pd(-0.0, 0.0, 0.0, 0.0))),
                      plusG, 2);
  c[1] = _mm256_fmadd_pd(_mm256_permute4x64_pd(v2, 0x55), v, w1);
  // Column 2: (2xz + 2wy, 2yz - 2wx, 2zz + g, 0), fmsubadd (+, -, +, -).
  const __m256d w2 = _mm256_blend_pd(
      _mm256_mul_pd(_mm256_permute4x64_pd(v, _MM_SHUFFLE(3, 2, 0, 1)), twoW), plusG, 4);
  c[2] = _mm256_fmsubadd_pd(_mm256_permute4x64_pd(v2, 0xaa), v, w2);
  // 1 - 2^-20 <= 2 - n <= 1 + 2^-20 (false for any n not finite).
  const double near = _mm_cvtsd_f64(twoLessN);
  if (near >= 1 - kM3dNearUnitLength && near <= 1 + kM3dNearUnitLength) {
    const __m256d inverse = _mm256_broadcastsd_pd(twoLessN);
    if (finish(c, inverse, inverse, static_cast<int>(kM3dNearUnit), mode, Matrix)) return 0;
  } else {
    // n = (ww + xx) + (yy + zz) and its reciprocal, 1 / n within
    // 3.01 * 2^-53 of its value: m3dQuaternionLanes's bounds (the
    // diagonal's g adds 2.01 * 2^12 ulps, under its 3.05 * 2^12).
    const __m128d sums = _mm_fmadd_pd(wz, wz, squares);
    const __m128d n = _mm_add_sd(sums, _mm_unpackhi_pd(sums, sums));
    const double norm = _mm_cvtsd_f64(n);
    if (norm > 0 && norm <= DBL_MAX) {
      __m256d one = _mm256_set1_pd(1.0);
      __asm__("" : "+x"(one));
      const __m256d inverse = _mm256_broadcastsd_pd(_mm_div_sd(_mm_set_sd(1.0), n));
      if (finish(c, inverse, one, static_cast<int>(kM3dNear), mode, Matrix)) return 0;
    }
  }
  return m3dQuaternionSetSlow(Matrix, w, x, y, z, mode, refusal);
}
