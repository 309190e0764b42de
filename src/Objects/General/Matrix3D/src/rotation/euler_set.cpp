// The block of three elementary rotations, correctly rounded.
//
// Sine and cosine of each angle come as doubles within 2^-45 of their
// value (relative, trig/sin_cos_double.h; exact at multiples of 90
// degrees), the product of the three rotations in double. Each entry R is
// then known to within (3 * 2^-45 + 4 * 2^-53) A < 2^-43.4 A, where A is the
// same product taken over the absolute values of the factors (three
// factors of relative error 2^-45 each; two roundings in each of the two
// products of a turn), and A < 2.83 (the rows of |E| sum to |s| + |c| <=
// sqrt 2). So 2^-41 bounds every entry's error: where the interval of that
// radius about the double rounds to one float, that float is the answer.
// An entry left open gets its own bound, 2^-43 A (exact zeros, with a
// factor exactly 0, have A = 0); what is still open, an exact zero by
// cancellation or a value within 2^-43 of a point halfway between two
// floats, is decided in wide fixed point.
#include "rotation/euler_set.h"

#include <cstdint>
#include <cstring>

#include "fp/arch.h"
#include "fp/exact.h"
#include "trig/sin_cos_double.h"
#include "trig/wide.h"

// x86-64 with GCC or clang (not the one-lane path): two of the sines and
// cosines in one vector.
#if M3D_ARCH_X86_64 && M3D_GNU_ASM && !M3D_PATH_PORTABLE && defined(__SSE2__)
#define M3D_EULER_SSE2_PAIR 1
#include <emmintrin.h>
#else
#define M3D_EULER_SSE2_PAIR 0
#endif

namespace {

constexpr double kUniformBound = kM3dEulerBound;
constexpr double kOwnBound = 0x1p-43;

#if M3D_GNU_ASM
typedef double M3dTwoDoubles __attribute__((vector_size(16)));
typedef float M3dTwoFloats __attribute__((vector_size(8)));
#endif

// Which entries of a product are not structurally zero (bit 3i + j): the
// rotation about n, then the product by one about n.
constexpr unsigned elementaryMask(int n) {
  const int p = (n + 1) % 3, q = (n + 2) % 3;
  return (1u << (3 * n + n)) | (1u << (3 * p + p)) | (1u << (3 * p + q)) | (1u << (3 * q + p)) |
         (1u << (3 * q + q));
}
constexpr unsigned turnMask(unsigned mask, int n) {
  const int p = (n + 1) % 3, q = (n + 2) % 3;
  for (int i = 0; i < 3; i++) {
    const unsigned either = ((mask >> (3 * i + p)) | (mask >> (3 * i + q))) & 1u;
    mask |= (either << (3 * i + p)) | (either << (3 * i + q));
  }
  return mask;
}

template <int N>
inline void elementary(double s, double ms, double c, double r[3][3]) {
  constexpr int p = (N + 1) % 3, q = (N + 2) % 3;
  r[N][N] = 1.0;
  r[p][p] = c;
  r[q][q] = c;
  r[p][q] = ms;
  r[q][p] = s;
}

// Row I of r := r E, E the rotation by (s, c) about axis N, without the
// terms whose factor of r is structurally zero (their only effect would
// be the sign of a zero entry; the store makes every zero +0). With s and
// c their absolute values and ms = s, the same gives |r| |E|.
template <int N, unsigned Mask, int I>
inline void turnRow(double r[3][3], double s, double ms, double c) {
  constexpr int p = (N + 1) % 3, q = (N + 2) % 3;
  constexpr bool hasP = ((Mask >> (3 * I + p)) & 1u) != 0, hasQ = ((Mask >> (3 * I + q)) & 1u) != 0;
  const double rp = r[I][p], rq = r[I][q];
  if constexpr (hasP && hasQ) {
    r[I][p] = rp * c + rq * s;
    r[I][q] = rp * ms + rq * c;
  } else if constexpr (hasP) {
    r[I][p] = rp * c;
    r[I][q] = rp * ms;
  } else if constexpr (hasQ) {
    r[I][p] = rq * s;
    r[I][q] = rq * c;
  }
}

template <int N, unsigned Mask>
inline void turn(double r[3][3], double s, double ms, double c) {
  turnRow<N, Mask, 0>(r, s, ms, c);
  turnRow<N, Mask, 1>(r, s, ms, c);
  turnRow<N, Mask, 2>(r, s, ms, c);
}

// r := E_A E_B E_C from the sines and cosines (or their absolute values,
// with ms = s); entries structurally zero are 0.
template <int A, int B, int C>
inline void product(const double s[3], const double ms[3], const double c[3], double r[3][3]) {
  constexpr unsigned m1 = elementaryMask(A), m2 = turnMask(m1, B);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) r[i][j] = 0.0;
  elementary<A>(s[0], ms[0], c[0], r);
  turn<B, m1>(r, s[1], ms[1], c[1]);
  turn<C, m2>(r, s[2], ms[2], c[2]);
}

// The float nearest each value within bound of y, if one float is.
inline bool roundsClear(double y, double bound, float* out) {
  const float lo = static_cast<float>(y - bound), hi = static_cast<float>(y + bound);
  *out = lo;
  return lo == hi;
}

// roundsClear for the uniform bound on entries a and b: where
// the compiler has vectors of two, both entries at once (the same
// roundings, lane by lane), the test on the bits of the ends. Both ends
// round alike only for |y| > 2^-41: never to a zero.
inline bool uniformClear(double a, double b, float* outA, float* outB) {
#if M3D_GNU_ASM
  const M3dTwoDoubles y = {a, b};
  const M3dTwoFloats lo = __builtin_convertvector(y - kUniformBound, M3dTwoFloats);
  const M3dTwoFloats hi = __builtin_convertvector(y + kUniformBound, M3dTwoFloats);
  uint64_t loBits, hiBits;
  std::memcpy(&loBits, &lo, sizeof loBits);
  std::memcpy(&hiBits, &hi, sizeof hiBits);
  std::memcpy(outA, &lo, sizeof *outA);  // lane 0, then lane 1
  std::memcpy(outB, reinterpret_cast<const char*>(&lo) + sizeof *outA, sizeof *outB);
  return loBits == hiBits;
#else
  return roundsClear(a, kUniformBound, outA) & roundsClear(b, kUniformBound, outB);
#endif
}
inline bool uniformClear(double y, float* out) {
#if M3D_GNU_ASM
  const M3dTwoDoubles ends = M3dTwoDoubles{y, y} + M3dTwoDoubles{-kUniformBound, kUniformBound};
  const M3dTwoFloats rounded = __builtin_convertvector(ends, M3dTwoFloats);
  uint64_t bits;
  std::memcpy(&bits, &rounded, sizeof bits);
  const uint32_t lo = static_cast<uint32_t>(bits);
  std::memcpy(out, &lo, sizeof lo);
  return lo == static_cast<uint32_t>(bits >> 32);
#else
  return roundsClear(y, kUniformBound, out);
#endif
}

#if M3D_EULER_SSE2_PAIR
// Angles 0 and 1 (both below 2^23 degrees) in the two lanes of a vector:
// lane by lane m3dSinCosDegreesReduced's operations, the same bits in half
// the instructions.
inline void sinCosPair(const float angles[3], double s[3], double c[3]) {
  double both;  // the two floats' bits
  std::memcpy(&both, angles, sizeof both);
  const __m128d x = _mm_cvtps_pd(_mm_castpd_ps(_mm_set_sd(both)));
  const __m128d t = _mm_add_pd(_mm_mul_pd(x, _mm_set1_pd(64.0 / 45.0)), _mm_set1_pd(kM3dFastShift));
  const __m128d n = _mm_sub_pd(t, _mm_set1_pd(kM3dFastShift));
  const __m128d r =
      _mm_mul_pd(_mm_sub_pd(x, _mm_mul_pd(n, _mm_set1_pd(0.703125))), _mm_set1_pd(kM3dPi180.hi));
  const uint64_t n0 = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_castpd_si128(t)));
  const uint64_t n1 =
      static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_castpd_si128(_mm_unpackhi_pd(t, t))));
  const __m128d r2 = _mm_mul_pd(r, r);
  const __m128d sr = _mm_add_pd(
      r, _mm_mul_pd(_mm_mul_pd(r, r2),
                    _mm_add_pd(_mm_set1_pd(kM3dFastS3), _mm_mul_pd(r2, _mm_set1_pd(kM3dFastS5)))));
  const __m128d cm1 =
      _mm_mul_pd(r2, _mm_add_pd(_mm_set1_pd(kM3dFastC2), _mm_mul_pd(r2, _mm_set1_pd(kM3dFastC4))));
  const __m128d first = _mm_loadu_pd(kM3dSinCosTurn[n0 & 511u]);  // {S, C} of each angle
  const __m128d second = _mm_loadu_pd(kM3dSinCosTurn[n1 & 511u]);
  const __m128d S = _mm_unpacklo_pd(first, second), C = _mm_unpackhi_pd(first, second);
  const __m128d sv = _mm_add_pd(S, _mm_add_pd(_mm_mul_pd(S, cm1), _mm_mul_pd(C, sr)));
  const __m128d cv = _mm_add_pd(C, _mm_sub_pd(_mm_mul_pd(C, cm1), _mm_mul_pd(S, sr)));
  s[0] = _mm_cvtsd_f64(sv);
  s[1] = _mm_cvtsd_f64(_mm_unpackhi_pd(sv, sv));
  c[0] = _mm_cvtsd_f64(cv);
  c[1] = _mm_cvtsd_f64(_mm_unpackhi_pd(cv, cv));
}
#endif

// The sines and cosines of the three angles in double, as
// m3dSinCosDegreesDouble gives them.
inline void sinCos3(const float angles[3], double s[3], double c[3]) {
#if M3D_EULER_SSE2_PAIR
  if (((m3dFloatBits(angles[0]) >> 23) & 0xff) < 150 &&
      ((m3dFloatBits(angles[1]) >> 23) & 0xff) < 150) {
    sinCosPair(angles, s, c);
    const M3dSinCosDouble t = m3dSinCosDegreesDouble(angles[2]);
    s[2] = t.s;
    c[2] = t.c;
    return;
  }
#endif
  for (int k = 0; k < 3; k++) {
    const M3dSinCosDouble t = m3dSinCosDegreesDouble(angles[k]);
    s[k] = t.s;
    c[k] = t.c;
  }
}

struct Factors {
  int axis[3];  // in the order of the product
  float angle[3];
  double s[3], c[3];
};

// The three rotations in wide fixed point: sines and cosines within
// 2^-750.
void wideRotations(const Factors& f, M3dWide e[3][3][3]) {
  for (int k = 0; k < 3; k++) {
    M3dWide s, c;
    m3dWideSinCosDegrees(f.angle[k], &s, &c);
    const int n = f.axis[k], p = (n + 1) % 3, q = (n + 2) % 3;
    for (int a = 0; a < 3; a++)
      for (int b = 0; b < 3; b++) e[k][a][b] = m3dWideFromDouble(a == b && a == n ? 1.0 : 0.0);
    e[k][p][p] = c;
    e[k][q][q] = c;
    e[k][p][q] = m3dWideNeg(s);
    e[k][q][p] = s;
  }
}

// Entry (i, j) of their product: at most four terms of three factors of
// magnitude 1 or less, each within 2^-750, and a rounding of 2^-768 per
// operation leave it within 2^-746.
float entryWide(const M3dWide e[3][3][3], int i, int j) {
  M3dWide row[3];  // row i of E1 E2
  for (int b = 0; b < 3; b++) {
    row[b] = m3dWideFromDouble(0.0);
    for (int a = 0; a < 3; a++) row[b] = m3dWideAdd(row[b], m3dWideMul(e[0][i][a], e[1][a][b]));
  }
  M3dWide entry = m3dWideFromDouble(0.0);
  for (int b = 0; b < 3; b++) entry = m3dWideAdd(entry, m3dWideMul(row[b], e[2][b][j]));
  bool nearMidpoint;
  return m3dWideToFloat(entry, -746, &nearMidpoint);
}

// The entries the uniform bound left open (y: the double block), by their
// own bounds and then in wide fixed point, into Matrix.
template <int A, int B, int C>
M3D_OUT_OF_LINE int finishBlock(const float angles[3], Matrix3D Matrix) {
  // The fast path's sines, cosines and product again (the same bits), so
  // that it keeps them in registers.
  Factors f = {{A, B, C}, {angles[0], angles[1], angles[2]}, {}, {}};
  sinCos3(angles, f.s, f.c);
  const double ms[3] = {-f.s[0], -f.s[1], -f.s[2]};
  double y[3][3];
  product<A, B, C>(f.s, ms, f.c, y);
  double as[3], ac[3], a[3][3];
  for (int k = 0; k < 3; k++) {
    as[k] = f.s[k] < 0 ? -f.s[k] : f.s[k];
    ac[k] = f.c[k] < 0 ? -f.c[k] : f.c[k];
  }
  product<A, B, C>(as, as, ac, a);
  int level = kM3dEulerOwnBound;
  M3dWide e[3][3][3];  // made when first needed
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      float out;
      if (!roundsClear(y[i][j], kUniformBound, &out) &&
          !roundsClear(y[i][j], a[i][j] * kOwnBound, &out)) {
        if (level != kM3dEulerWide) wideRotations(f, e);
        out = entryWide(e, i, j);
        level = kM3dEulerWide;
      }
      Matrix[j][i] = out + 0.0f;  // -0 + +0 is +0
    }
  }
  return level;
}

template <int A, int B, int C>
int block(const float angles[3], Matrix3D Matrix) {
  double s[3], c[3];
  sinCos3(angles, s, c);
  const double ms[3] = {-s[0], -s[1], -s[2]};
  double y[3][3];
  product<A, B, C>(s, ms, c, y);
  bool clear = true;
  for (int j = 0; j < 3; j++) clear &= uniformClear(y[0][j], y[1][j], &Matrix[j][0], &Matrix[j][1]);
  clear &= uniformClear(y[2][0], y[2][1], &Matrix[0][2], &Matrix[1][2]);
  clear &= uniformClear(y[2][2], &Matrix[2][2]);
  return clear ? kM3dEulerUniform : finishBlock<A, B, C>(angles, Matrix);
}

// The sequence's own block, by 9 A + 3 B + C (no axis twice in a row).
inline int blockOf(int a, int b, int c, const float angles[3], Matrix3D Matrix) {
  switch (9 * a + 3 * b + c) {
    case 3:
      return block<0, 1, 0>(angles, Matrix);
    case 5:
      return block<0, 1, 2>(angles, Matrix);
    case 6:
      return block<0, 2, 0>(angles, Matrix);
    case 7:
      return block<0, 2, 1>(angles, Matrix);
    case 10:
      return block<1, 0, 1>(angles, Matrix);
    case 11:
      return block<1, 0, 2>(angles, Matrix);
    case 15:
      return block<1, 2, 0>(angles, Matrix);
    case 16:
      return block<1, 2, 1>(angles, Matrix);
    case 19:
      return block<2, 0, 1>(angles, Matrix);
    case 20:
      return block<2, 0, 2>(angles, Matrix);
    case 21:
      return block<2, 1, 0>(angles, Matrix);
    default:
      return block<2, 1, 2>(angles, Matrix);
  }
}

}  // namespace

int m3dEulerSetBlock(Matrix3D Matrix, const int axis[3], bool reversed, const float angles[3],
                     long mode) {
  const int a = reversed ? axis[2] : axis[0], c = reversed ? axis[0] : axis[2];
  const float ordered[3] = {reversed ? angles[2] : angles[0], angles[1],
                            reversed ? angles[0] : angles[2]};
  const int level = blockOf(a, axis[1], c, ordered, Matrix);
  if (mode == 1) {  // the rest of the identity
    for (int k = 0; k < 3; k++) Matrix[k][3] = 0.0f, Matrix[3][k] = 0.0f;
    Matrix[3][3] = 1.0f;
  }
  return level;
}
