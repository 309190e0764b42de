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
// (rounded a few times, on terms below 2^-14 of the first): the sine and
// cosine stay within a few 2^-53 of their values. Only the constants of
// the headers are used here: an inline function of theirs built with
// these options could stand in for the baseline one.
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "rotation/euler_set.h"
#include "trig/sin_cos_double.h"

namespace {

constexpr double kRadians = kM3dPi180.hi;

// The constants in every lane, whole vectors in memory, so that each
// operation takes its own as an operand rather than from a broadcast.
struct alignas(32) Lanes {
  double factor[4], shift[4], step[4], s1[4], s3[4], s5[4], c2[4], c4[4], bound[4], one[4], tiny[4];
  double unit[3][4];     // the columns of the identity
  int64_t others[3][4];  // all ones in the lanes of the two other axes
  int64_t middle[4], range[4], test[4];
};
constexpr Lanes lanes() {
  Lanes k{};
  const double r2 = kRadians * kRadians, r3 = r2 * kRadians, r4 = r2 * r2, r5 = r4 * kRadians;
  for (int i = 0; i < 4; i++) {
    k.factor[i] = 64.0 / 45.0;
    k.shift[i] = kM3dFastShift;
    k.step[i] = 0.703125;
    k.s1[i] = kRadians;
    k.s3[i] = kM3dFastS3 * r3;
    k.s5[i] = kM3dFastS5 * r5;
    k.c2[i] = kM3dFastC2 * r2;
    k.c4[i] = kM3dFastC4 * r4;
    k.bound[i] = kM3dEulerBound;
    k.one[i] = 1.0;
    k.tiny[i] = i == 1 ? -0x1p-60 : 0x1p-60;
    for (int n = 0; n < 3; n++) {
      k.unit[n][i] = i == n ? 1.0 : 0.0;
      k.others[n][i] = i < 3 && i != n ? -1 : 0;
    }
    k.middle[i] = int64_t{1} << 28;
    // The bits of t = x * 64/45 + 1.5 * 2^52 (an integer n in its last
    // bits) are within 2^28 of those of 1.5 * 2^52 only for |x| below
    // 2^28 * 45/64 degrees, where n * 45/64 is exact and so is x - n * 45/64.
    k.range[i] = (int64_t{1} << 28) - int64_t{0x4338000000000000};
    k.test[i] = i < 3 ? -(int64_t{1} << 29) : 0;  // the bits above the 29 a float drops
  }
  return k;
}
constexpr Lanes kLanes = lanes();

inline __m256d load(const double (&v)[4]) { return _mm256_load_pd(v); }
inline __m256i load(const int64_t (&v)[4]) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(v));
}
// Lane K of v in every lane.
template <int K>
inline __m256d broadcast(__m256d v) {
  return _mm256_permute4x64_pd(v, K * 0x55);
}

// Lane i of v's lanes 0 and 1: lane First where i is in Lanes, lane 1 - First
// elsewhere.
template <int First, int Lanes>
inline __m256d arrange(__m256d v) {
  // One constant, so that an unoptimised build passes an immediate too.
  constexpr int kOrder =
      ((Lanes & 1) ? First : 1 - First) | ((Lanes & 2) ? First : 1 - First) << 2 |
      ((Lanes & 4) ? First : 1 - First) << 4 | ((Lanes & 8) ? First : 1 - First) << 6;
  return _mm256_permute4x64_pd(v, kOrder);
}

// The columns of E_A(0) E_B(1) E_C(2), each entry in the lane of its row,
// from the sines and cosines in lanes 0 to 2 (s and ms = -s); the fourth
// lanes +-0.
template <int A, int B, int C>
inline void product(__m256d s, __m256d ms, __m256d c, const Lanes* k, __m256d col[3]) {
  // E_A: columns p and q (of A) hold c0 and +-s0 in lanes p and q: lanes
  // of (c0, s0) and of (c0, -s0), the others 0 (column o, the one not B,
  // 1 in lane A: see below).
  constexpr int p = (A + 1) % 3, q = (A + 2) % 3, o = 3 - A - B;
  constexpr int pq = (1 << p) | (1 << q);
  const __m256d mask = _mm256_castsi256_pd(load(k->others[A]));
  __m256d e[3];
  e[p] = arrange<0, 1 << p>(_mm256_unpacklo_pd(c, s));   // c0 in lane p, s0 in q
  e[q] = arrange<0, 1 << q>(_mm256_unpacklo_pd(c, ms));  // -s0 in lane p, c0 in q
  col[B] = _mm256_and_pd(e[B], mask);
  // E_A E_B: column B of E_A stays; those of A (the unit e_A) and o mix:
  // each is e_o times the one factor and e_A times the other, in lane A
  // alone, so one product by e_o + e_A and a vector of the two factors.
  constexpr int p1 = (B + 1) % 3, q1 = (B + 2) % 3;
  const __m256d eo = _mm256_blend_pd(e[o], load(k->unit[A]), 15 & ~pq);
  const __m256d cs1 = _mm256_unpackhi_pd(c, s), cms1 = _mm256_unpackhi_pd(c, ms);  // lanes 0, 1
  if constexpr (A == p1) {  // col p1 = e_A c + e_o s, col q1 = -e_A s + e_o c
    col[p1] = _mm256_mul_pd(eo, arrange<0, 1 << A>(cs1));
    col[q1] = _mm256_mul_pd(eo, arrange<1, 1 << A>(cms1));
  } else {  // col p1 = e_o c + e_A s, col q1 = -e_o s + e_A c
    col[p1] = _mm256_mul_pd(eo, arrange<1, 1 << A>(cs1));
    col[q1] = _mm256_mul_pd(eo, arrange<0, 1 << A>(cms1));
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
// 2^28 * 45/64 degrees (finite); m3dEulerSetIndexed otherwise.
template <int A, int B, int C>
int block(Matrix3D Matrix, const char* /* sequence */, float a1, float a2, float a3, long mode) {
  // The constants through a pointer the compiler cannot see through, so
  // that it takes each from memory as an operand rather than building it.
  const Lanes* k = &kLanes;
  __asm__("" : "+r"(k));
  // The angles in lanes 0 to 2, 0 in lane 3: two instructions, where the
  // intrinsics would first clear the upper lanes of each.
  __m128 angles;
  __asm__("vinsertps $0x10, %2, %1, %0\n\tvinsertps $0x28, %3, %0, %0"
          : "=&x"(angles)
          : "x"(a1), "x"(a2), "x"(a3));
  const __m256d x = _mm256_cvtps_pd(angles);
  // m3dSinCosDegreesReduced lane by lane: x = n * 45/64 + d exactly.
  const __m256d t = _mm256_fmadd_pd(x, load(k->factor), load(k->shift));
  const __m256d d = _mm256_fnmadd_pd(_mm256_sub_pd(t, load(k->shift)), load(k->step), x);
  // The {sin, cos} pairs of n mod 512, n the low bits of t.
  const __m128i low = _mm256_castsi256_si128(_mm256_castpd_si256(t));
  const auto pair = [](int64_t bits) {
    return reinterpret_cast<const double*>(kM3dSinCosTurn[static_cast<uint64_t>(bits) & 511u]);
  };
  const __m256d pairs13 = _mm256_insertf128_pd(
      _mm256_castpd128_pd256(_mm_load_pd(pair(_mm_cvtsi128_si64(low)))),
      _mm_load_pd(pair(_mm_cvtsi128_si64(_mm256_extracti128_si256(_mm256_castpd_si256(t), 1)))), 1);
  const __m256d pair2 =
      _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(pair(_mm_extract_epi64(low, 1))));
  const __m256d S = _mm256_unpacklo_pd(pairs13, pair2);  // (S1, S2, S3), lane 3 unused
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
  product<A, B, C>(s, _mm256_xor_pd(s, _mm256_set1_pd(-0.0)), c, k, col);
  // The test of rotation/euler_set.cpp's uniformClear on the three columns,
  // in the bits of the doubles: the float nearest a positive double of bits
  // u is that of bits u + 2^28 (but at a tie) with the last 29 bits
  // dropped, and in the same way that of a negative one by magnitude. The
  // exact entry is strictly between value - bound and value + bound, as
  // rounded: where the two give the same float so (the same sign too), no
  // point halfway between two floats is strictly between them, and every
  // value there rounds to that float. The ends, 2^-40 apart, are less
  // than a float's 2^29 steps apart only from about 2^-17 up: no zero,
  // so no -0, and normal floats. In one test with them: the angles' range
  // (t's bits) and the rounding mode, (1 + 2^-60) - 1 and (1 - 2^-60) - 1
  // being 0 only when rounding to nearest. The fourth lanes are left out.
  __m256d one = load(k->one);
  __asm__("" : "+x"(one));  // made at run time, in the caller's rounding
  __m256i open =
      _mm256_or_si256(_mm256_add_epi64(_mm256_castpd_si256(t), load(k->range)),
                      _mm256_castpd_si256(_mm256_sub_pd(_mm256_add_pd(one, load(k->tiny)), one)));
  for (int j = 0; j < 3; j++) {
    const __m256i lo = _mm256_add_epi64(_mm256_castpd_si256(_mm256_sub_pd(col[j], load(k->bound))),
                                        load(k->middle));
    const __m256i hi = _mm256_add_epi64(_mm256_castpd_si256(_mm256_add_pd(col[j], load(k->bound))),
                                        load(k->middle));
    open = _mm256_or_si256(open, _mm256_xor_si256(lo, hi));
  }
  if (__builtin_expect(!_mm256_testz_si256(open, load(k->test)), 0))
    return m3dEulerSetIndexed(Matrix, m3dEulerIndex(A, B, C), a1, a2, a3, mode);
  if (mode == 1) {  // the fourth lanes are +-0: +0 over them, as integers
    for (int j = 0; j < 3; j++) _mm_storeu_ps(Matrix[j], _mm256_cvtpd_ps(col[j]));
    const uint32_t zero = 0;
    for (int j = 0; j < 3; j++) std::memcpy(&Matrix[j][3], &zero, sizeof zero);
    _mm_storeu_ps(Matrix[3], _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f));
  } else {
    for (int j = 0; j < 3; j++)
      _mm_storeu_ps(Matrix[j], _mm_blend_ps(_mm256_cvtpd_ps(col[j]), _mm_loadu_ps(Matrix[j]), 8));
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
