// The rotation block of a quaternion (w first) of any length
// n = ww + xx + yy + zz: diagonal ((ww + xx) - (yy + zz)) / n and the like,
// off-diagonal 2(xy - wz) / n and the like, each entry the float nearest
// the exact value (ties to even).
//
// Double holds every product of two floats exactly, and without overflow
// or underflow (2^-298 to 2^256), so no scaling is needed. The fast path
// rounds the sums and one reciprocal in double and keeps an entry when
// every value within its error bound rounds to the same float; an entry it
// cannot decide is decided exactly: the numerator and n as expansions, and
// the sign of numerator - midpoint * n.
#include <cmath>
#include <cstdint>

#include "Matrix3D.h"
#include "errors/refusal.h"
#include "fp/default_env.h"
#include "fp/exact.h"
#include "kernels/dispatch.h"
#include "rotation/quaternion_set.h"
#include "trig/double_double.h"

namespace {

// Adds b to e, a nonoverlapping expansion of m non-zero terms in increasing
// magnitude, exactly (Shewchuk's grow-expansion with zero elimination);
// returns the new number of terms. The last term has the sign of the sum.
int grow(double* e, int m, double b) {
  int k = 0;
  double q = b;
  for (int i = 0; i < m; i++) {
    const M3dDD s = m3dTwoSum(q, e[i]);
    q = s.hi;
    if (s.lo != 0) e[k++] = s.lo;
  }
  if (q != 0) e[k++] = q;
  return k;
}

// The sign of N - mid * n, N the expansion numerator (m terms), n the sum of
// the four squares.
int signAgainst(const double* numerator, int m, double mid, const double squares[4]) {
  double e[12];
  for (int i = 0; i < m; i++) e[i] = numerator[i];
  for (int j = 0; j < 4; j++) {
    const M3dDD p = m3dTwoProd(mid, squares[j]);  // exact: no overflow, no underflow
    m = grow(e, m, -p.lo);
    m = grow(e, m, -p.hi);
  }
  return m == 0 ? 0 : e[m - 1] > 0 ? 1 : -1;
}

inline float nextUp(float f) { return std::nextafterf(f, HUGE_VALF); }
inline float nextDown(float f) { return std::nextafterf(f, -HUGE_VALF); }
inline bool isEven(float f) { return (m3dFloatBits(f) & 1u) == 0; }

// The float nearest the sum of terms over the sum of squares, exactly: a
// candidate from the exact numerator, then moved until the value lies
// between the midpoints around it.
M3D_OUT_OF_LINE float exactEntry(const double* terms, int count, const double squares[4],
                                 double n) {
  double numerator[4];
  int m = 0;
  for (int i = 0; i < count; i++) m = grow(numerator, m, terms[i]);
  if (m == 0) return 0.0f;
  double approx = 0;
  for (int i = 0; i < m; i++) approx += numerator[i];
  float f = static_cast<float>(approx / n);
  for (;;) {
    const float up = nextUp(f), down = nextDown(f);
    const int above = signAgainst(numerator, m, 0.5 * (static_cast<double>(f) + up), squares);
    if (above > 0) {
      f = up;
      continue;
    }
    const int below = signAgainst(numerator, m, 0.5 * (static_cast<double>(f) + down), squares);
    if (below < 0) {
      f = down;
      continue;
    }
    if (above == 0 && !isEven(f)) return up;
    if (below == 0 && !isEven(f)) return down;
    return f;
  }
}

// Each entry's numerator as signed products: the squares ww, xx, yy, zz,
// then 2xy, 2xz, 2yz, 2wx, 2wy, 2wz (all exact in double).
struct Numerator {
  signed char product[4], sign[4], count;
};
constexpr Numerator kNumerators[9] = {
    {{0, 1, 2, 3}, {1, 1, -1, -1}, 4},
    {{4, 9}, {1, 1}, 2},
    {{5, 8}, {1, -1}, 2},  // column 0
    {{4, 9}, {1, -1}, 2},
    {{0, 2, 1, 3}, {1, 1, -1, -1}, 4},
    {{6, 7}, {1, 1}, 2},  // column 1
    {{5, 8}, {1, 1}, 2},
    {{6, 7}, {1, -1}, 2},
    {{0, 3, 1, 2}, {1, 1, -1, -1}, 4},  // column 2
};

// The entries that the fast path left open (bit 3j + i for row i of column
// j), decided exactly into block[j][i].
M3D_OUT_OF_LINE void decideExactly(double w, double x, double y, double z, double n, unsigned open,
                                   float block[3][4]) {
  const double products[10] = {w * w,       x * x,       y * y,       z * z,       2 * (x * y),
                               2 * (x * z), 2 * (y * z), 2 * (w * x), 2 * (w * y), 2 * (w * z)};
  for (int k = 0; k < 9; k++) {
    if ((open & (1u << k)) == 0) continue;
    const Numerator& e = kNumerators[k];
    double terms[4];
    for (int i = 0; i < e.count; i++) terms[i] = e.sign[i] * products[e.product[i]];
    // A diagonal entry is 0 when its two exact sums of squares are equal,
    // as for the rotations of the cube: the same (sum, error) pairs.
    if (e.count == 4) {
      const M3dDD plus = m3dTwoSum(terms[0], terms[1]), minus = m3dTwoSum(-terms[2], -terms[3]);
      if (plus.hi == minus.hi && plus.lo == minus.lo) {
        block[k / 3][k % 3] = 0.0f;
        continue;
      }
    }
    block[k / 3][k % 3] = exactEntry(terms, e.count, products, n) + 0.0f;
  }
}

}  // namespace

// Every case: the caller's rounding, a refusal, entries the fast test
// leaves open.
M3D_INTERNAL M3D_OUT_OF_LINE int m3dQuaternionSetSlow(Matrix3D Matrix, float w, float x, float y,
                                                      float z, long mode, m3dRefusal refusal) {
  const m3dNearestRounding nearest;
  // The block goes straight to Matrix's first three columns, whose fourth
  // entries modes other than 1 keep.
  float keep[3] = {0, 0, 0};
  if (mode != 1)
    for (int j = 0; j < 3; j++) keep[j] = Matrix[j][3];
  double n;
  const unsigned open = m3dQuaternionFast(w, x, y, z, &n, Matrix);
  if (open != 0) {
    if (open == kM3dQuaternionRefused) {
      return m3dRefuse(refusal,
                       "Quaternion (w %g, x %g, y %g, z %g) is zero or not finite: in "
                       "matrix3DQuaternionSet",
                       w, x, y, z);
    }
    decideExactly(w, x, y, z, n, open, Matrix);
  }
  if (mode == 1) {  // the rest of the identity
    for (int i = 0; i < 3; i++) Matrix[3][i] = 0.0f;
    Matrix[3][3] = 1.0f;
  } else {
    for (int j = 0; j < 3; j++) Matrix[j][3] = keep[j];
  }
  return 0;
}

namespace {

// The common case without a frame; the rest redone on the slow path.
inline int quaternionSetBaseline(Matrix3D Matrix, float w, float x, float y, float z, long mode,
                                 m3dRefusal refusal) {
#if M3D_PATH_SSE
  if (m3dQuaternionSetQuick(w, x, y, z, mode, Matrix)) return 0;
#endif
  return m3dQuaternionSetSlow(Matrix, w, x, y, z, mode, refusal);
}

#if defined(MATRIX3D_KERNELS_AVX2)
// Out of line (GCC and Clang alone build the AVX2 kernel), so that the
// dispatch keeps no register for it.
__attribute__((noinline)) int quaternionSetSse2(Matrix3D Matrix, float w, float x, float y, float z,
                                                long mode, m3dRefusal refusal) {
  return quaternionSetBaseline(Matrix, w, x, y, z, mode, refusal);
}
#endif

// In AVX2 and FMA where the processor has them.
inline int quaternionSet(Matrix3D Matrix, float w, float x, float y, float z, long mode,
                         m3dRefusal refusal) {
#if defined(MATRIX3D_KERNELS_AVX2)
  if (m3dRunsAvx2Fma()) return m3dQuaternionSetAvx2(Matrix, w, x, y, z, mode, refusal);
  return quaternionSetSse2(Matrix, w, x, y, z, mode, refusal);
#else
  return quaternionSetBaseline(Matrix, w, x, y, z, mode, refusal);
#endif
}

}  // namespace

extern "C" int matrix3DQuaternionSetChecked(Matrix3D Matrix, float w, float x, float y, float z,
                                            long mode, char* message, size_t size) {
  return quaternionSet(Matrix, w, x, y, z, mode, m3dInto(message, size));
}

extern "C" void matrix3DQuaternionSet(Matrix3D Matrix, float w, float x, float y, float z,
                                      long mode) {
  quaternionSet(Matrix, w, x, y, z, mode, m3dExiting());
}
