// rotation/quaternion_set.h - the fast path of matrix3DQuaternionSet, also
// run by the checker against MPFR to count the entries it leaves open.
// Library-internal.
#ifndef MATRIX3D_ROTATION_QUATERNION_SET_H
#define MATRIX3D_ROTATION_QUATERNION_SET_H

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Matrix3D.h"
#include "errors/refusal.h"
#include "fp/exact.h"

#if M3D_PATH_SSE
#include <emmintrin.h>
#endif

// The rounding test on the bits of an entry v computed in double: open
// when v is within kNear ulps of double (kNearDiagonal on the diagonal) of
// a point halfway between two floats, or below 2^-126 (halfway points of
// denormal floats lie elsewhere; an exact 0 off the diagonal is decided),
// or on the diagonal below 2^-12. Halfway points are the doubles whose low
// 29 bits are 0x10000000 in the range of normal floats, so the test reads
// the low word and the high word of v.
//
// The products of two floats (and twice them) are exact in double. Off the
// diagonal an entry is one rounded difference, 2xy - 2wz and the like,
// times the rounded 1 / n: within 5.01 ulps of double of its value (with
// n's two sums). On it, two sums and their difference can cancel: within
// 6.1 ulps of 1, 3.05 * 2^12 ulps of an entry of 2^-12 or more.
constexpr uint32_t kM3dNear = 16, kM3dNearDiagonal = 1u << 15;
constexpr uint32_t kM3dHalfway = 1u << 28, kM3dRun = (1u << 29) - 1;
constexpr uint32_t kM3dSmallest = 0x380fffffu;          // |high word| of 2^-126, less 1
constexpr uint32_t kM3dSmallestDiagonal = 0x3f300000u;  // high word of 2^-12

// Near unit length the AVX2 path (rotation/quaternion_avx2.cpp) takes
// 2 - n for 1 / n: n (2 - n) = 1 - (1 - n)^2, and no division is on the
// chain. It makes 2 - n as (1 - xx - ww) + (1 - yy - zz), within
// 5.01 * 2^-53 of its value, and accepts 1 - 2^-20 <= 2 - n <= 1 + 2^-20;
// then an entry is within 2^-40 + 7.02 * 2^-53 of its value relatively,
// the diagonal's g = ww - xx - yy - zz (as (ww - xx) - (yy + zz)) adding
// 2.01 * 2^-53 absolutely: 2^13 + 8 ulps of double off the diagonal
// (kM3dNearUnit), 2^13 + 2.02 * 2^12 + 8 on it at 2^-12 or more (under
// kM3dNearDiagonal).
constexpr uint32_t kM3dNearUnit = 1u << 14;
constexpr double kM3dNearUnitLength = 0x1p-20;

inline bool m3dQuaternionEntryOpen(double v, bool diagonal) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const uint32_t low = static_cast<uint32_t>(bits), high = static_cast<uint32_t>(bits >> 32);
  const uint32_t near = diagonal ? kM3dNearDiagonal : kM3dNear;
  if (((low - (kM3dHalfway - near)) & kM3dRun) < 2 * near + 1) return true;
  // Off the diagonal |high| - 1, so that 0 (and -0) wraps to the top.
  const uint32_t magnitude = (high - (diagonal ? 0u : 1u)) & 0x7fffffffu;
  return magnitude < (diagonal ? kM3dSmallestDiagonal : kM3dSmallest);
}

// The block of the quaternion (w, x, y, z), column j in block[j] (row i
// at block[j][i], block[j][3] = 0), each entry rounded from double, +0 for
// -0, and n = ww + xx + yy + zz rounded. Returns the entries that the test
// above leaves open, bit 3j + i for row i of column j; or, block untouched,
// kM3dQuaternionRefused when n is zero or not finite.
constexpr unsigned kM3dQuaternionRefused = 1u << 9;

// matrix3DQuaternionSet in every case, out of line (rotation/quaternion_set.cpp).
M3D_INTERNAL int m3dQuaternionSetSlow(Matrix3D Matrix, float w, float x, float y, float z,
                                      long mode, m3dRefusal refusal);

#if M3D_PATH_SSE
// SSE2, in pairs of doubles laid out in storage order: (R00, R10),
// (R20, R01), (R11, R21), (R02, R12), (R22, 0); the test on four words at
// once, (low, high) for each of two entries: decided[k] all ones where
// both entries of v[k] are decided. n in the low half of norm.
struct M3dQuaternionLanes {
  __m128d norm, v[5];
  __m128i decided[5];
};

inline void m3dQuaternionLanes(float w, float x, float y, float z, M3dQuaternionLanes* out) {
  const __m128d wx = _mm_set_pd(x, w), yz = _mm_set_pd(z, y);
  const __m128d wxSquares = _mm_mul_pd(wx, wx), yzSquares = _mm_mul_pd(yz, yz);
  // (ww + xx, ww + yy), (yy + zz, xx + zz), (ww + zz, xx + yy)
  const __m128d first =
      _mm_add_pd(_mm_unpacklo_pd(wxSquares, wxSquares), _mm_shuffle_pd(wxSquares, yzSquares, 1));
  const __m128d second =
      _mm_add_pd(_mm_shuffle_pd(yzSquares, wxSquares, 2), _mm_unpackhi_pd(yzSquares, yzSquares));
  const __m128d third = _mm_add_pd(wxSquares, _mm_shuffle_pd(yzSquares, yzSquares, 1));
  const __m128d n = _mm_add_sd(first, second);
  out->norm = n;
  // Every entry times 1 / n; 1 / n is the chain's only division, and the
  // numerators are made while it runs. n = 0 divides by zero here, refused
  // by the caller.
  const __m128d reciprocal = _mm_div_sd(_mm_set_sd(1.0), n);
  const __m128d inverse = _mm_unpacklo_pd(reciprocal, reciprocal);
  // (2xy, 2xz) +- (2wz, 2wy), and (2yz, 2yz) + (2wx, -2wx)
  const __m128d wx2 = _mm_add_pd(wx, wx), yz2 = _mm_add_pd(yz, yz);
  const __m128d cross = _mm_mul_pd(_mm_unpackhi_pd(wx2, wx2), yz);
  const __m128d withW = _mm_mul_pd(_mm_unpacklo_pd(wx2, wx2), _mm_shuffle_pd(yz, yz, 1));
  const __m128d yzwx = _mm_mul_pd(_mm_unpacklo_pd(yz2, wx2), _mm_unpackhi_pd(yz, wx));
  const __m128d plus = _mm_add_pd(cross, withW), minus = _mm_sub_pd(cross, withW);
  const __m128d last = _mm_add_pd(_mm_unpacklo_pd(yzwx, yzwx),
                                  _mm_xor_pd(_mm_unpackhi_pd(yzwx, yzwx), _mm_set_pd(-0.0, 0.0)));
  const __m128d diagonal = _mm_sub_pd(first, second);
  const __m128d r22 = _mm_sub_sd(third, _mm_unpackhi_pd(third, third));
  // + 0 turns a -0 numerator (-0 - +0) into +0 while the division runs.
  const __m128d t[5] = {_mm_unpacklo_pd(diagonal, plus),      // R00, R10
                        _mm_shuffle_pd(minus, minus, 1),      // R20, R01
                        _mm_shuffle_pd(diagonal, last, 1),    // R11, R21
                        _mm_unpackhi_pd(plus, last),          // R02, R12
                        _mm_move_sd(_mm_setzero_pd(), r22)};  // R22, 0
  for (int k = 0; k < 5; k++) out->v[k] = _mm_mul_pd(_mm_add_pd(t[k], _mm_setzero_pd()), inverse);
  // Words (low, high) of (diagonal, off) and (off, off) entries: v - offset,
  // masked, at least the limit when decided (signed compare: every operand
  // is below 2^31).
  const int nd = static_cast<int>(kM3dNearDiagonal), no = static_cast<int>(kM3dNear);
  const int run = static_cast<int>(kM3dRun), half = static_cast<int>(kM3dHalfway);
  const __m128i mask = _mm_setr_epi32(run, 0x7fffffff, run, 0x7fffffff);
  const __m128i offsetMixed = _mm_setr_epi32(half - nd, 0, half - no, 1);
  const __m128i offsetOff = _mm_setr_epi32(half - no, 1, half - no, 1);
  const __m128i limitMixed = _mm_setr_epi32(2 * nd, static_cast<int>(kM3dSmallestDiagonal) - 1,
                                            2 * no, static_cast<int>(kM3dSmallest) - 1);
  const __m128i limitOff = _mm_setr_epi32(2 * no, static_cast<int>(kM3dSmallest) - 1, 2 * no,
                                          static_cast<int>(kM3dSmallest) - 1);
  for (int k = 0; k < 5; k++) {
    const bool mixed = k == 0 || k == 2 || k == 4;
    const __m128i words = _mm_and_si128(
        _mm_sub_epi32(_mm_castpd_si128(out->v[k]), mixed ? offsetMixed : offsetOff), mask);
    out->decided[k] = _mm_cmpgt_epi32(words, mixed ? limitMixed : limitOff);
  }
}

// The block's three columns as floats, fourth entries 0.
inline void m3dQuaternionColumns(const __m128d v[5], __m128 column[3]) {
  const __m128 f0 = _mm_cvtpd_ps(v[0]), f1 = _mm_cvtpd_ps(v[1]), f2 = _mm_cvtpd_ps(v[2]),
               f3 = _mm_cvtpd_ps(v[3]), f4 = _mm_cvtpd_ps(v[4]);
  const __m128 low = _mm_movelh_ps(f0, f1);   // storage 0-3
  const __m128 high = _mm_movelh_ps(f2, f3);  // storage 4-7
  const __m128 keep = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
  column[0] = _mm_and_ps(low, keep);
  const __m128 shifted = _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(high), 4));
  column[1] = _mm_and_ps(_mm_move_ss(shifted, _mm_shuffle_ps(low, low, 0xff)), keep);
  column[2] = _mm_shuffle_ps(high, f4, _MM_SHUFFLE(1, 0, 3, 2));
}

inline unsigned m3dQuaternionFast(float w, float x, float y, float z, double* norm,
                                  float block[3][4]) {
  M3dQuaternionLanes lanes;
  m3dQuaternionLanes(w, x, y, z, &lanes);
  const double n = _mm_cvtsd_f64(lanes.norm);
  *norm = n;
  if (!(n > 0) || !(n <= DBL_MAX)) return kM3dQuaternionRefused;
  __m128 column[3];
  m3dQuaternionColumns(lanes.v, column);
  for (int j = 0; j < 3; j++) _mm_storeu_ps(block[j], column[j]);
  unsigned entries = 0;
  for (int k = 0; k < 5; k++) {
    const int words = ~_mm_movemask_ps(_mm_castsi128_ps(lanes.decided[k]));
    entries |= static_cast<unsigned>((words & 3) != 0) << (2 * k);
    entries |= static_cast<unsigned>((words & 12) != 0) << (2 * k + 1);
  }
  return entries & 0x1ffu;
}

// The common case of matrix3DQuaternionSet in one test: the caller rounds
// to nearest, 0 < n < infinity, every entry decided. Then Matrix is set as
// mode says (1: the rest of the identity; otherwise the fourth entries of
// the first three columns and the last column kept) and true returned;
// otherwise Matrix is untouched and false returned.
inline bool m3dQuaternionSetQuick(float w, float x, float y, float z, long mode,
                                  float Matrix[4][4]) {
  M3dQuaternionLanes lanes;
  m3dQuaternionLanes(w, x, y, z, &lanes);
  // The conversions first: they are on the chain to the stores, the test
  // is not.
  __m128 column[3];
  m3dQuaternionColumns(lanes.v, column);
  // 1 + 2^-60 and 1 - 2^-60 are 1 only when rounding to nearest (as
  // m3dRoundsToNearest, the 1 hidden from the optimiser).
  __m128d one = _mm_set1_pd(1.0);
  __asm__("" : "+x"(one));
  const __m128d nearest = _mm_cmpeq_pd(_mm_add_pd(one, _mm_set_pd(-0x1p-60, 0x1p-60)), one);
  const __m128d n = _mm_unpacklo_pd(lanes.norm, lanes.norm);
  const __m128d accepted =
      _mm_and_pd(_mm_cmpgt_pd(n, _mm_setzero_pd()), _mm_cmplt_pd(n, _mm_set1_pd(HUGE_VAL)));
  __m128i all = _mm_castpd_si128(_mm_and_pd(nearest, accepted));
  for (int k = 0; k < 5; k++) all = _mm_and_si128(all, lanes.decided[k]);
  if (_mm_movemask_epi8(all) != 0xffff) return false;
  if (mode == 1) {
    _mm_storeu_ps(Matrix[3], _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f));
  } else {
    const __m128 fourth = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    for (int j = 0; j < 3; j++)
      column[j] = _mm_or_ps(column[j], _mm_and_ps(_mm_loadu_ps(Matrix[j]), fourth));
  }
  for (int j = 0; j < 3; j++) _mm_storeu_ps(Matrix[j], column[j]);
  return true;
}
#else
inline unsigned m3dQuaternionFast(float w, float x, float y, float z, double* norm,
                                  float block[3][4]) {
  const double W = w, X = x, Y = y, Z = z;
  const double ww = W * W, xx = X * X, yy = Y * Y, zz = Z * Z;
  const double wxSum = ww + xx, yzSum = yy + zz, wySum = ww + yy, xzSum = xx + zz, wzSum = ww + zz,
               xySum = xx + yy;
  const double n = wxSum + yzSum;
  *norm = n;
  if (!(n > 0) || !(n <= DBL_MAX)) return kM3dQuaternionRefused;
  const double inverse = 1.0 / n, W2 = W + W, X2 = X + X, Y2 = Y + Y;
  const double xy = X2 * Y, xz = X2 * Z, yz = Y2 * Z, wx = W2 * X, wy = W2 * Y, wz = W2 * Z;
  const double a[9] = {wxSum, xy, xz, xy, wySum, yz, xz, yz, wzSum};
  const double b[9] = {yzSum, -wz, wy, wz, xzSum, -wx, -wy, wx, xySum};
  unsigned open = 0;
  for (int k = 0; k < 9; k++) {
    const double v = (a[k] - b[k]) * inverse;
    block[k / 3][k % 3] = static_cast<float>(v) + 0.0f;  // +0 for -0
    open |= static_cast<unsigned>(m3dQuaternionEntryOpen(v, k % 4 == 0)) << k;
  }
  for (int j = 0; j < 3; j++) block[j][3] = 0.0f;
  return open;
}
#endif

#endif  // MATRIX3D_ROTATION_QUATERNION_SET_H
