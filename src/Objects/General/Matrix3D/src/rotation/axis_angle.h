/*
 * rotation/axis_angle.h - the block of a rotation about an axis, each entry
 * the float nearest R = c I + s [u]x + (1 - c) u u^T for the exact unit axis
 * u = a/|a| and the exact sine and cosine. A fast path in double with one
 * error bound for all nine entries decides nearly all; each entry's own
 * bound, and the wide fixed-point path (trig/wide.h), the rest.
 */
#ifndef MATRIX3D_ROTATION_AXIS_ANGLE_H
#define MATRIX3D_ROTATION_AXIS_ANGLE_H

#include <cmath>
#include <cstdint>

#include "Matrix3D.h"
#include "fp/arch.h"
#include "fp/exact.h"
#include "trig/double_double.h"
#include "trig/sin_cos_double.h"

#if M3D_PATH_SSE
#include <emmintrin.h>
#endif

/*
 * For a finite, non-zero axis a = (x, y, z) in double: u = a/|a| and
 * uu[3i + j] = u_i u_j = a_i a_j / |a|^2; then the block from them and t
 * (trig/sin_cos_double.h), in storage order (R(i, j) at 3j + i), with an
 * error bound for each entry. Round to nearest.
 *
 * The error bound: |a|^2 in double is within 2^-52 (the products of floats
 * are exact), 1/|a|^2 within 2^-50.4, 1/|a| = sqrt(|a|^2) / |a|^2 within
 * 2^-50.4 (sqrt and the division run side by side), u_i within 2^-50 and
 * u_i u_j within 2^-51. A product with t's values is then within 2^-44.9 of
 * itself, with v's slack besides, and the sum within 2^-53 more. Taking
 * 2^-43 of the magnitudes of the terms, and twice the slack, covers that
 * with room for the roundings of the bound and of value +- bound (below
 * 2^-10 of the bound, which is at least 2^-43 of the value). If
 * value - bound and value + bound round to one float, so does the exact
 * entry.
 */
static inline void m3dUnitAxisDouble(float x, float y, float z, double u[3], double uu[9]) {
  const double a[3] = {x, y, z};
  const double squared = (a[0] * a[0] + a[1] * a[1]) + a[2] * a[2];
  const double inverseSquared = 1.0 / squared;
  const double inverse = std::sqrt(squared) * inverseSquared;
  for (int i = 0; i < 3; i++) u[i] = a[i] * inverse;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) uu[3 * i + j] = (a[i] * a[j]) * inverseSquared;
}

static inline void m3dAxisAngleDouble(const double u[3], const double uu[9],
                                      const M3dSinCosDouble& t, double value[9], double bound[9]) {
  // 2^-43 (|v u_i u_j| + |c| or |s u_k|) + 2 vSlack |u_i u_j|.
  constexpr double kRelative = 0x1p-43;
  const double w = kRelative * std::fabs(t.v) + 2 * t.vSlack;
  const double cBound = kRelative * std::fabs(t.c), sBound = kRelative * std::fabs(t.s);
  for (int i = 0; i < 3; i++) {
    value[4 * i] = t.c + t.v * uu[4 * i];
    bound[4 * i] = cBound + w * uu[4 * i];
  }
  // (i, j, k) cyclic: R(i, j) = v u_i u_j - s u_k, R(j, i) = v u_i u_j + s u_k.
  for (int i = 0; i < 3; i++) {
    const int j = i == 2 ? 0 : i + 1, k = i == 0 ? 2 : i - 1;
    const double p = t.v * uu[3 * i + j], q = t.s * u[k];
    value[3 * j + i] = p - q;
    value[3 * i + j] = p + q;
    bound[3 * j + i] = bound[3 * i + j] = w * std::fabs(uu[3 * i + j]) + sBound * std::fabs(u[k]);
  }
}

/*
 * The fast path's test: one bound for all nine entries, a constant, so that
 * the nine of m3dAxisAngleDouble need not be made and the test need not
 * wait for the sine and cosine. Each of those is at most
 * (w + cBound + sBound)(1 + 2^-49) (|u_i u_j| and |u_k| are at most
 * 1 + 2^-50 in double, and two roundings): with |v| + |c| + |s| at most
 * 1 + sqrt(5) (v = 1 - c) and their errors, and vSlack at most 2^-51, below
 * 3.25 * 2^-43, which this one exceeds; the rounding of value +- bound then
 * grows by at most 2^-53 of the excess, which the excess covers. It fails
 * where an entry is far smaller than its terms, or 0: about 2 calls in 10^3
 * for random axes and angles, and every one about a coordinate axis, whose
 * exact zeros m3dAxisAngleFast then tells apart; what is left,
 * m3dAxisAngleBounded tries with each entry's own bound, and the slow path
 * takes the rest.
 */
constexpr double kM3dAxisAngleBound = 0x1p-41;

#if M3D_PATH_SSE
// SSE2: the values of m3dUnitAxisDouble and m3dAxisAngleDouble, to the bit,
// in pairs of entries (storage order): (R00, R10), (R01, R11), (R02, R12),
// (R20, R21), and R22 alone, so that each pair's floats store as one half
// of a row. squaredNorm is (x x + y y) + z z in double, as the caller's
// check of the axis made it. The products of the axis are kept for the
// bounds: (u0 u0, u0 u1), (u0 u1, u1 u1), (u2 u0, u2 u1), u2 u2, (u1, u0)
// and u2.
struct M3dAxisAnglePairs {
  __m128d value[5];
  __m128d uu0, uu01, uu2, uu22, u10, u2;
};

static inline M3dAxisAnglePairs m3dAxisAnglePairs(float x, float y, float z, double squaredNorm,
                                                  const M3dSinCosDouble& t) {
  M3dAxisAnglePairs r;
  const __m128d a01 = _mm_set_pd(y, x);
  const __m128d a0 = _mm_unpacklo_pd(a01, a01), a2 = _mm_set1_pd(z);
  const __m128d squared = _mm_set_sd(squaredNorm);
  const __m128d inverseSquared = _mm_div_sd(_mm_set_sd(1.0), squared);
  const __m128d inverse = _mm_mul_sd(_mm_sqrt_sd(squared, squared), inverseSquared);
  const __m128d is = _mm_unpacklo_pd(inverseSquared, inverseSquared);
  r.uu0 = _mm_mul_pd(_mm_mul_pd(a0, a01), is);
  const __m128d uu1 = _mm_mul_pd(_mm_mul_pd(_mm_unpackhi_pd(a01, a01), a01), is);
  r.uu01 = _mm_shuffle_pd(r.uu0, uu1, 3);
  r.uu2 = _mm_mul_pd(_mm_mul_pd(a2, a01), is);
  r.uu22 = _mm_mul_sd(_mm_mul_sd(a2, a2), is);
  const __m128d u01 = _mm_mul_pd(a01, _mm_unpacklo_pd(inverse, inverse));
  r.u10 = _mm_shuffle_pd(u01, u01, 1);
  r.u2 = _mm_mul_sd(a2, inverse);
  // R01 = p - s u2, R10 = p + s u2 with p = v u0 u1, and so on; the signs
  // and the 1 that picks c (exact) go on the axis, off the sine and cosine's
  // chain.
  const __m128d one = _mm_set_sd(1.0);
  const __m128d forCS = _mm_unpacklo_pd(one, r.u2);                                // (1, u2)
  const __m128d forSC = _mm_unpacklo_pd(_mm_xor_pd(r.u2, _mm_set_sd(-0.0)), one);  // (-u2, 1)
  const __m128d forS = _mm_xor_pd(r.u10, _mm_set_pd(-0.0, 0.0));                   // (u1, -u0)
  const __m128d cs = _mm_set_pd(t.s, t.c), sc = _mm_shuffle_pd(cs, cs, 1);
  const __m128d v = _mm_set1_pd(t.v), q = _mm_mul_pd(_mm_unpackhi_pd(cs, cs), forS);
  r.value[0] = _mm_add_pd(_mm_mul_pd(v, r.uu0), _mm_mul_pd(cs, forCS));
  r.value[1] = _mm_add_pd(_mm_mul_pd(v, r.uu01), _mm_mul_pd(sc, forSC));
  r.value[2] = _mm_add_pd(_mm_mul_pd(v, r.uu2), q);
  r.value[3] = _mm_sub_pd(_mm_mul_pd(v, r.uu2), q);
  r.value[4] = _mm_add_sd(cs, _mm_mul_sd(v, r.uu22));
  return r;
}

// Stores the floats of value - bound; whether value + bound gives the same
// bits for all nine. With plusZero both are + 0 first, so that -0 is +0.
static inline bool m3dAxisAngleRoundPairs(const __m128d value[5], const __m128d bound[5],
                                          bool plusZero, Matrix3D Matrix) {
  __m128 lo[5], hi[5];
  for (int k = 0; k < 5; k++) {
    lo[k] = _mm_cvtpd_ps(_mm_sub_pd(value[k], bound[k]));
    hi[k] = _mm_cvtpd_ps(_mm_add_pd(value[k], bound[k]));
    if (plusZero) {
      lo[k] = _mm_add_ps(lo[k], _mm_setzero_ps());
      hi[k] = _mm_add_ps(hi[k], _mm_setzero_ps());
    }
  }
  // Storage (0, 1, 3, 4), (6, 7, 2, 5) and 8.
  const __m128 lo01 = _mm_movelh_ps(lo[0], lo[1]), lo23 = _mm_movelh_ps(lo[2], lo[3]);
  _mm_storel_pi(reinterpret_cast<__m64*>(&Matrix[0][0]), lo01);
  _mm_storeh_pi(reinterpret_cast<__m64*>(&Matrix[1][0]), lo01);
  _mm_storel_pi(reinterpret_cast<__m64*>(&Matrix[2][0]), lo23);
  _mm_store_ss(&Matrix[0][2], _mm_movehl_ps(lo23, lo23));
  _mm_store_ss(&Matrix[1][2], _mm_shuffle_ps(lo23, lo23, 3));
  _mm_store_ss(&Matrix[2][2], lo[4]);
  const __m128i same01 =
      _mm_cmpeq_epi32(_mm_castps_si128(lo01), _mm_castps_si128(_mm_movelh_ps(hi[0], hi[1])));
  const __m128i same23 =
      _mm_cmpeq_epi32(_mm_castps_si128(lo23), _mm_castps_si128(_mm_movelh_ps(hi[2], hi[3])));
  // R22's lane 0 into every lane, so that one mask holds all nine.
  const __m128i same4 =
      _mm_shuffle_epi32(_mm_cmpeq_epi32(_mm_castps_si128(lo[4]), _mm_castps_si128(hi[4])), 0);
  return _mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(_mm_and_si128(same01, same23), same4))) ==
         15;
}

// The common bound: no -0 where the test passes, as value - bound and
// value + bound are then on one side of 0, more than 2^-150 from it. Where
// it fails, an entry whose two terms each have a factor that is 0 (about a
// coordinate axis, at whole and quarter turns) is exactly 0: x, y and z are
// exact, s and c are 0 only where the sine and cosine are (their relative
// bounds), v only at whole turns, where it is exact. A bound of 0 for
// those, the common one for the rest, without another call. Always inline
// (GCC and clang, as this path needs), which the compiler would not choose
// for this size (a call would pass the sine and cosine through memory).
__attribute__((always_inline)) static inline bool m3dAxisAngleFast(float x, float y, float z,
                                                                   double squaredNorm,
                                                                   const M3dSinCosDouble& t,
                                                                   Matrix3D Matrix) {
  const M3dAxisAnglePairs r = m3dAxisAnglePairs(x, y, z, squaredNorm, t);
  const __m128d b = _mm_set1_pd(kM3dAxisAngleBound);
  __m128d bound[5] = {b, b, b, b, b};
  if (__builtin_expect(m3dAxisAngleRoundPairs(r.value, bound, false, Matrix), 1)) return true;
  // Which factors are 0: x, y, z, then s, c, v. R00 = v u0 u0 + c,
  // R10 = v u0 u1 + s u2, R01 = v u0 u1 - s u2, R11 = v u1 u1 + c,
  // R02 = v u2 u0 + s u1, R12 = v u2 u1 - s u0, R20 and R21 the same with
  // the other sign, R22 = v u2 u2 + c.
  const bool a0 = x == 0, a1 = y == 0, a2 = z == 0, s = t.s == 0, c = t.c == 0, v = t.v == 0;
  const bool p01 = v || a0 || a1, p02 = v || a0 || a2, p12 = v || a1 || a2;
  const bool zero[5][2] = {{(v || a0) && c, p01 && (s || a2)},
                           {p01 && (s || a2), (v || a1) && c},
                           {p02 && (s || a1), p12 && (s || a0)},
                           {p02 && (s || a1), p12 && (s || a0)},
                           {(v || a2) && c, false}};
  for (int k = 0; k < 5; k++) {
    bound[k] =
        _mm_set_pd(zero[k][1] ? 0.0 : kM3dAxisAngleBound, zero[k][0] ? 0.0 : kM3dAxisAngleBound);
  }
  return m3dAxisAngleRoundPairs(r.value, bound, true, Matrix);
}

// Each entry's own bound, as m3dAxisAngleDouble makes it (exact zeros, as
// about a coordinate axis, have a bound of 0).
static inline bool m3dAxisAngleBounded(float x, float y, float z, double squaredNorm,
                                       const M3dSinCosDouble& t, Matrix3D Matrix) {
  const M3dAxisAnglePairs r = m3dAxisAnglePairs(x, y, z, squaredNorm, t);
  const __m128d sign = _mm_set1_pd(-0.0);
  const double w = 0x1p-43 * std::fabs(t.v) + 2 * t.vSlack;
  const double cBound = 0x1p-43 * std::fabs(t.c), sBound = 0x1p-43 * std::fabs(t.s);
  const __m128d wide = _mm_set1_pd(w);
  const __m128d s2 = _mm_mul_sd(_mm_set_sd(sBound), _mm_andnot_pd(sign, r.u2));
  const __m128d off = _mm_add_pd(_mm_mul_pd(wide, _mm_andnot_pd(sign, r.uu2)),
                                 _mm_mul_pd(_mm_set1_pd(sBound), _mm_andnot_pd(sign, r.u10)));
  const __m128d bound[5] = {_mm_add_pd(_mm_mul_pd(wide, _mm_andnot_pd(sign, r.uu0)),
                                       _mm_move_sd(_mm_unpacklo_pd(s2, s2), _mm_set_sd(cBound))),
                            _mm_add_pd(_mm_mul_pd(wide, _mm_andnot_pd(sign, r.uu01)),
                                       _mm_move_sd(_mm_set1_pd(cBound), s2)),
                            off, off, _mm_add_sd(_mm_set_sd(cBound), _mm_mul_sd(wide, r.uu22))};
  return m3dAxisAngleRoundPairs(r.value, bound, true, Matrix);
}
#else
static inline bool m3dAxisAngleFast(float x, float y, float z, double /* squared */,
                                    const M3dSinCosDouble& t, Matrix3D Matrix) {
  double u[3], uu[9], value[9], bound[9];
  m3dUnitAxisDouble(x, y, z, u, uu);
  m3dAxisAngleDouble(u, uu, t, value, bound);  // the bounds unused, left to the optimiser
  uint32_t differ = 0;
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++) {
      const int n = 3 * j + i;
      const float lo = static_cast<float>(value[n] - kM3dAxisAngleBound);
      const float hi = static_cast<float>(value[n] + kM3dAxisAngleBound);
      differ |= m3dFloatBits(lo) ^ m3dFloatBits(hi);
      Matrix[j][i] = lo;  // not -0 where the test passes, as above
    }
  return differ == 0;
}

static inline bool m3dAxisAngleBounded(float x, float y, float z, double /* squared */,
                                       const M3dSinCosDouble& t, Matrix3D Matrix) {
  double u[3], uu[9], value[9], bound[9];
  m3dUnitAxisDouble(x, y, z, u, uu);
  m3dAxisAngleDouble(u, uu, t, value, bound);
  bool decided = true;
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++) {
      const int n = 3 * j + i;
      const float lo = static_cast<float>(value[n] - bound[n]);
      decided &= m3dFloatBits(lo) == m3dFloatBits(static_cast<float>(value[n] + bound[n]));
      Matrix[j][i] = lo + 0.0f;
    }
  return decided;
}
#endif

/*
 * The block into Matrix (as above) where the common bound leaves an entry
 * in doubt: each entry from its own bound, or from the wide path
 * (trig/wide.h) where that too leaves it in doubt. Angle in degrees or
 * radians, finite, and the axis finite and non-zero.
 */
void m3dAxisAngleSlow(float x, float y, float z, float angle, bool degrees, Matrix3D Matrix);

/*
 * The block where the common bound and the exact zeros leave an entry in
 * doubt, from the angle again: each entry from its own bound, or the wide
 * path; with the rest of the identity if mode is 1. Returns 0. For the
 * AVX2 path (rotation/axis_angle_avx2.cpp); the axis as above, the angle
 * of the inline reduction, rounding to nearest.
 */
M3D_INTERNAL int m3dRotationSetBounded(Matrix3D Matrix, float x, float y, float z, float angle,
                                       long mode, bool degrees);

#endif /* MATRIX3D_ROTATION_AXIS_ANGLE_H */
