// matrix3DEulerSet's common case in AVX2 with fused multiply-adds,
// compiled with -mavx2 -mfma. Called only where the processor has both
// (kernels/dispatch.h); what it leaves open goes to m3dEulerSetIndexed,
// the path of rotation/euler_set.cpp.
//
// The method is that path's: the sines and cosines in double within 2^-45
// of their values, the product in double, one bound of 2^-41 for every
// entry. Here the three angles share one vector, the fused operations
// only drop roundings from that analysis, and the polynomials take the
// reduced angle in degrees, their coefficients times the powers of pi/180
// (each within 2^-51 of its value, as pi/180 itself was): the sine and
// cosine stay within 2^-49 of their values. Only the constants of the
// headers are used here: an inline function of theirs built with these
// options could stand in for the baseline one.
#include <immintrin.h>

#include <cstdint>

#include "rotation/euler_set.h"
#include "trig/sin_cos_double.h"

namespace {

constexpr double kRadians = kM3dPi180.hi;

// The constants in every lane, whole vectors in memory, so that each
// operation takes its own as an operand rather than from a broadcast.
struct alignas(32) Lanes {
  double factor[4], shift[4], step[4], s1[4], s3[4], s5[4], c2[4], c4[4], bound[4];
  int64_t index[4];
  int32_t magnitude[4];  // all but the sign
  float limit[4], one[4], tiny[4];
};
constexpr Lanes kLanes = {{64.0 / 45.0, 64.0 / 45.0, 64.0 / 45.0, 64.0 / 45.0},
                          {kM3dFastShift, kM3dFastShift, kM3dFastShift, kM3dFastShift},
                          {0.703125, 0.703125, 0.703125, 0.703125},
                          {kRadians, kRadians, kRadians, kRadians},
#define M3D_POWER3 (kRadians * kRadians * kRadians)
                          {kM3dFastS3 * M3D_POWER3, kM3dFastS3* M3D_POWER3, kM3dFastS3* M3D_POWER3,
                           kM3dFastS3* M3D_POWER3},
#define M3D_POWER5 (M3D_POWER3 * kRadians * kRadians)
                          {kM3dFastS5 * M3D_POWER5, kM3dFastS5* M3D_POWER5, kM3dFastS5* M3D_POWER5,
                           kM3dFastS5* M3D_POWER5},
#define M3D_POWER2 (kRadians * kRadians)
                          {kM3dFastC2 * M3D_POWER2, kM3dFastC2* M3D_POWER2, kM3dFastC2* M3D_POWER2,
                           kM3dFastC2* M3D_POWER2},
#define M3D_POWER4 (M3D_POWER2 * M3D_POWER2)
                          {kM3dFastC4 * M3D_POWER4, kM3dFastC4* M3D_POWER4, kM3dFastC4* M3D_POWER4,
                           kM3dFastC4* M3D_POWER4},
                          {kM3dEulerBound, kM3dEulerBound, kM3dEulerBound, kM3dEulerBound},
                          {511, 511, 511, 511},
                          {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff},
                          {0x1p23f, 0x1p23f, 0x1p23f, 0x1p23f},
                          {1, 1, 1, 1},
                          {0x1p-30f, -0x1p-30f, 0x1p-30f, 0}};

inline __m256d load(const double (&v)[4]) { return _mm256_load_pd(v); }
inline __m128 load(const float (&v)[4]) { return _mm_load_ps(v); }

// Lane K of v in every lane.
template <int K>
inline __m256d broadcast(__m256d v) {
  if constexpr (K == 0) return _mm256_broadcastsd_pd(_mm256_castpd256_pd128(v));
  return _mm256_permute4x64_pd(v, K * 0x55);
}

// Lane by lane a where the bit of mask is clear, b where it is set.
template <int Mask>
inline __m256d pick(__m256d a, __m256d b) {
  return _mm256_blend_pd(a, b, Mask);
}

// The columns of E_A(0) E_B(1) E_C(2), each entry in the lane of its row,
// from the sines and cosines in lanes 0 to 2 (s and ms = -s); the fourth
// lanes +-0. Where two terms are in different lanes, a blend adds them.
template <int A, int B, int C>
inline void product(__m256d s, __m256d ms, __m256d c, __m256d col[3]) {
  const __m256d zero = _mm256_setzero_pd();
  // E_A: columns p and q (of A) mix c and s in lanes p and q.
  constexpr int p = (A + 1) % 3, q = (A + 2) % 3;
  const __m256d s0 = broadcast<0>(s), c0 = broadcast<0>(c);
  __m256d e[3];
  e[p] = pick<(1 << p) | (1 << q)>(zero, pick<1 << q>(c0, s0));
  e[q] = pick<(1 << p) | (1 << q)>(zero, pick<1 << q>(broadcast<0>(ms), c0));
  // E_A E_B: column B of E_A stays; A's (the unit e_A) and the third's,
  // o, mix, e_A's terms in lane A alone.
  constexpr int p1 = (B + 1) % 3, q1 = (B + 2) % 3, o = 3 - A - B;
  const __m256d s1 = broadcast<1>(s), ms1 = broadcast<1>(ms), c1 = broadcast<1>(c);
  col[B] = e[B];
  if constexpr (A == p1) {  // col p1 = e_A c + e_o s, col q1 = -e_A s + e_o c
    col[p1] = pick<1 << A>(_mm256_mul_pd(e[o], s1), c1);
    col[q1] = pick<1 << A>(_mm256_mul_pd(e[o], c1), ms1);
  } else {  // col p1 = e_o c + e_A s, col q1 = -e_o s + e_A c
    col[p1] = pick<1 << A>(_mm256_mul_pd(e[o], c1), s1);
    col[q1] = pick<1 << A>(_mm256_mul_pd(e[o], ms1), c1);
  }
  // Times E_C: columns p2 and q2 mix, as turnRow in rotation/euler_set.cpp
  // does row by row.
  constexpr int p2 = (C + 1) % 3, q2 = (C + 2) % 3;
  const __m256d s2 = broadcast<2>(s), c2 = broadcast<2>(c);
  const __m256d cp = col[p2], cq = col[q2];
  col[p2] = _mm256_fmadd_pd(cq, s2, _mm256_mul_pd(cp, c2));
  col[q2] = _mm256_fnmadd_pd(cp, s2, _mm256_mul_pd(cq, c2));
}

// The block of E_A(a1) E_B(a2) E_C(a3) into Matrix where one bound decides
// all nine entries, the caller rounding to nearest and every angle below
// 2^23 degrees (finite); m3dEulerSetIndexed otherwise.
template <int A, int B, int C>
int block(Matrix3D Matrix, const char* /* sequence */, float a1, float a2, float a3, long mode) {
  // The constants through a pointer the compiler cannot see through, so
  // that it takes each from memory as an operand rather than building it.
  const Lanes* k = &kLanes;
  __asm__("" : "+r"(k));
  // Lane 3 repeats angle 2, so that the pairs of the table load as below.
  const __m128 angles = _mm_setr_ps(a1, a2, a3, a2);
  const __m256d x = _mm256_cvtps_pd(angles);
  // m3dSinCosDegreesReduced lane by lane: x = n * 45/64 + d exactly.
  const __m256d t = _mm256_fmadd_pd(x, load(k->factor), load(k->shift));
  const __m256d d = _mm256_fnmadd_pd(_mm256_sub_pd(t, load(k->shift)), load(k->step), x);
  // The byte offsets of the {sin, cos} pairs of n mod 512, the low bits of t.
  const __m256i offsets = _mm256_slli_epi64(
      _mm256_and_si256(_mm256_castpd_si256(t),
                       _mm256_load_si256(reinterpret_cast<const __m256i*>(k->index))),
      4);
  const __m128i low = _mm256_castsi256_si128(offsets);
  const char* table = reinterpret_cast<const char*>(kM3dSinCosTurn);
  const __m256d pairs13 = _mm256_insertf128_pd(
      _mm256_castpd128_pd256(
          _mm_load_pd(reinterpret_cast<const double*>(table + _mm_cvtsi128_si64(low)))),
      _mm_load_pd(reinterpret_cast<const double*>(
          table + _mm_cvtsi128_si64(_mm256_extracti128_si256(offsets, 1)))),
      1);
  const __m256d pair2 =
      _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(table + _mm_extract_epi64(low, 1)));
  const __m256d S = _mm256_unpacklo_pd(pairs13, pair2);  // (S1, S2, S3, S2)
  const __m256d Cs = _mm256_unpackhi_pd(pairs13, pair2);
  // sin d - 1 and cos d - 1 of the turn's remainder, then
  // sin = S + C sin d + S (cos d - 1) and cos = C - S sin d + C (cos d - 1).
  const __m256d d2 = _mm256_mul_pd(d, d);
  const __m256d sd =
      _mm256_fmadd_pd(_mm256_mul_pd(d, d2), _mm256_fmadd_pd(d2, load(k->s5), load(k->s3)),
                      _mm256_mul_pd(d, load(k->s1)));
  const __m256d cm1 = _mm256_mul_pd(d2, _mm256_fmadd_pd(d2, load(k->c4), load(k->c2)));
  const __m256d s = _mm256_fmadd_pd(Cs, sd, _mm256_fmadd_pd(S, cm1, S));
  const __m256d c = _mm256_fnmadd_pd(S, sd, _mm256_fmadd_pd(Cs, cm1, Cs));
  __m256d col[3];
  product<A, B, C>(s, _mm256_xor_pd(s, _mm256_set1_pd(-0.0)), c, col);
  // The test of rotation/euler_set.cpp's uniformClear on the three columns
  // (lanes 0 to 2: the fourth is 0, which never passes), with the rounding
  // mode (1 + 2^-30 and 1 - 2^-30 are 1 in float only when rounding to
  // nearest) and the angles' range, in one mask.
  __m128 lo[3];
  __m128i same = _mm_castps_si128(_mm_cmplt_ps(
      _mm_and_ps(angles,
                 _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(k->magnitude)))),
      load(k->limit)));
  for (int j = 0; j < 3; j++) {
    lo[j] = _mm256_cvtpd_ps(_mm256_sub_pd(col[j], load(k->bound)));
    const __m128 hi = _mm256_cvtpd_ps(_mm256_add_pd(col[j], load(k->bound)));
    same = _mm_and_si128(same, _mm_cmpeq_epi32(_mm_castps_si128(lo[j]), _mm_castps_si128(hi)));
  }
  __m128 one = load(k->one);
  __asm__("" : "+x"(one));  // made at run time, in the caller's rounding
  same = _mm_and_si128(same, _mm_castps_si128(_mm_cmpeq_ps(_mm_add_ps(one, load(k->tiny)), one)));
  if (__builtin_expect((_mm_movemask_ps(_mm_castsi128_ps(same)) & 7) != 7, 0))
    return m3dEulerSetIndexed(Matrix, m3dEulerIndex(A, B, C), a1, a2, a3, mode);
  // Both ends round alike only for |entry| > 2^-41: no zero, so no -0.
  if (mode == 1) {
    const __m128 zero = _mm_setzero_ps();
    for (int j = 0; j < 3; j++) _mm_storeu_ps(Matrix[j], _mm_blend_ps(lo[j], zero, 8));
    _mm_storeu_ps(Matrix[3], _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f));
  } else {
    for (int j = 0; j < 3; j++)
      _mm_storeu_ps(Matrix[j], _mm_blend_ps(lo[j], _mm_loadu_ps(Matrix[j]), 8));
  }
  return 0;
}

// An extrinsic sequence: the intrinsic one of its axes reversed, with the
// angles reversed (the same product, so the same bits on every path).
template <int A, int B, int C>
int reversed(Matrix3D Matrix, const char* sequence, float a1, float a2, float a3, long mode) {
  return block<C, B, A>(Matrix, sequence, a3, a2, a1, mode);
}

}  // namespace

M3D_INTERNAL extern const M3dEulerSetKernel kM3dEulerSetAvx2[24] = {
    block<0, 1, 0>,    block<0, 1, 2>,    block<0, 2, 0>,    block<0, 2, 1>,    block<1, 0, 1>,
    block<1, 0, 2>,    block<1, 2, 0>,    block<1, 2, 1>,    block<2, 0, 1>,    block<2, 0, 2>,
    block<2, 1, 0>,    block<2, 1, 2>,    reversed<0, 1, 0>, reversed<0, 1, 2>, reversed<0, 2, 0>,
    reversed<0, 2, 1>, reversed<1, 0, 1>, reversed<1, 0, 2>, reversed<1, 2, 0>, reversed<1, 2, 1>,
    reversed<2, 0, 1>, reversed<2, 0, 2>, reversed<2, 1, 0>, reversed<2, 1, 2>};
