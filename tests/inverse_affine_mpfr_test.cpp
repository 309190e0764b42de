// matrix3DInverseAffine against the exact inverse (MPFR, 256 bits: the
// cofactors and the determinant of floats are exact there): on random,
// scaled, sheared and ill-conditioned blocks, each entry of A^-1 within
// 0.5 ulp + |entry| 2^-51 k and each of the translation within
// 0.5 ulp + 2^-49 k sum |A^-1(i, j) b(j)|, k the condition number.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "Matrix3D.h"
#include "support/mpfr_exact.h"

namespace {

// The exact inverse, rounded to double (enough to measure float errors).
void exactInverse(const Matrix3D m, double inverse[3][3], double shift[3]) {
  // Exact holds 256 bits, so products and sums of float entries lose nothing at these exponents;
  // the first real rounding is the division by det.
  Exact a[3][3], cof[3][3], det, t, u;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) mpfr_set_flt(a[i][j].v, m[j][i], MPFR_RNDN);
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      // The cyclic indices build the cofactor's sign in, so no (-1)^(i+j) is needed: for i=0, j=1
      // the minor is a12 a20 - a10 a22, already negated.
      const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      mpfr_mul(t.v, a[i1][j1].v, a[i2][j2].v, MPFR_RNDN);
      mpfr_mul(u.v, a[i1][j2].v, a[i2][j1].v, MPFR_RNDN);
      mpfr_sub(cof[i][j].v, t.v, u.v, MPFR_RNDN);
    }
  }
  mpfr_set_zero(det.v, 1);
  for (int j = 0; j < 3; j++) {
    mpfr_mul(t.v, a[0][j].v, cof[0][j].v, MPFR_RNDN);
    mpfr_add(det.v, det.v, t.v, MPFR_RNDN);
  }
  Exact e[3][3];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      // Cofactor indices are swapped because the inverse is the transposed cofactor matrix over
      // det.
      mpfr_div(e[i][j].v, cof[j][i].v, det.v, MPFR_RNDN);
      inverse[i][j] = mpfr_get_d(e[i][j].v, MPFR_RNDN);
    }
  // The translation is -(A^-1 b), accumulated by subtracting from zero. It uses the 256-bit e, not
  // the doubles in inverse, so their rounding does not enter the reference.
  for (int i = 0; i < 3; i++) {
    mpfr_set_zero(u.v, 1);
    for (int j = 0; j < 3; j++) {
      mpfr_set_flt(t.v, m[3][j], MPFR_RNDN);
      mpfr_mul(t.v, t.v, e[i][j].v, MPFR_RNDN);
      mpfr_sub(u.v, u.v, t.v, MPFR_RNDN);
    }
    shift[i] = mpfr_get_d(u.v, MPFR_RNDN);
  }
}

// Gap from |x|, rounded to float, to the next float up: 2^-23 for 1. For 0 it is the smallest
// denormal, so dividing by it stays defined.
double ulp(double x) {
  const float f = std::fabs(static_cast<float>(x));
  return static_cast<double>(std::nextafter(f, INFINITY)) - f;
}

double frobenius(const double x[3][3]) {
  double s = 0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) s += x[i][j] * x[i][j];
  return std::sqrt(s);
}

TEST(InverseAffineMpfr, EntriesWithinTheirBound) {
  // The fixed seed repeats the same blocks on each run with a given standard library, so the n in
  // a failure message identifies its block.
  std::mt19937_64 random(20270104);
  std::uniform_real_distribution<float> unit(-1, 1);
  std::uniform_int_distribution<int> power(-40, 40);
  double worstUlps = 0, worstShiftUlps = 0;
  int refused = 0, tried = 0;
  for (int n = 0; n < 40000; n++) {
    Matrix3D m;
    matrix3DInit(m);
    const int kind = n % 4;  // random, scaled rigid, sheared, ill-conditioned
    if (kind == 1) {
      matrix3DRotationSet(m, unit(random), unit(random), unit(random), 360 * unit(random), 1);
      // Integer division keeps the exponent in -10..10, so s lies between 2^-10 and 2^11.
      const float s = std::ldexp(1.0f + std::fabs(unit(random)), power(random) / 4);
      for (int c = 0; c < 3; c++)
        for (int r = 0; r < 3; r++) m[c][r] *= s;
    } else {
      for (int c = 0; c < 3; c++)
        for (int r = 0; r < 3; r++)
          m[c][r] = std::ldexp(unit(random), kind == 0 ? power(random) : 0);
      if (kind == 2) m[1][0] = 50 * unit(random), m[2][1] = 50 * unit(random);
      if (kind == 3) m[2][2] = m[0][2] + m[1][2] + std::ldexp(unit(random), -(n % 23));
    }
    for (int k = 0; k < 3; k++) m[3][k] = std::ldexp(unit(random), power(random) / 2);
    double x[3][3], inverse[3][3], shift[3];
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) x[i][j] = m[j][i];
    Matrix3D got;
    // The inverse works in place; m must stay untouched as input to the exact one.
    matrix3DCopy(got, m);
    if (matrix3DInverseAffineChecked(got, nullptr, 0) != 0) {
      refused++;
      continue;
    }
    tried++;
    exactInverse(m, inverse, shift);
    // The Frobenius product is never below the 2-norm condition number; the identity gives 3.
    const double k = frobenius(x) * frobenius(inverse);
    ASSERT_LT(k, 0x1p24 * 1.01) << "a block this ill-conditioned is refused";
    for (int i = 0; i < 3; i++) {
      double sum = 0;
      for (int j = 0; j < 3; j++) {
        const double want = inverse[i][j], error = std::fabs(got[j][i] - want);
        // At k = 2^24 the second term is 2^-27 |want|, at most 1/8 ulp for normal floats, so even
        // there the limit is about 0.625 ulp.
        ASSERT_LE(error, 0.5 * ulp(want) + std::fabs(want) * 0x1p-51 * k) << n << " " << i << j;
        worstUlps = std::max(worstUlps, error / ulp(want));
        sum += std::fabs(want * m[3][j]);
      }
      const double error = std::fabs(got[3][i] - shift[i]);
      // Scaled by the sum of magnitudes, not by the shift itself, since terms such as 1000 and
      // -999 cancel while their errors remain.
      ASSERT_LE(error, 0.5 * ulp(shift[i]) + 0x1p-49 * k * sum) << n << " " << i;
      if (shift[i] != 0) worstShiftUlps = std::max(worstShiftUlps, error / ulp(shift[i]));
    }
  }
  std::printf("inverse: %d blocks, %d refused; worst entry %.4f ulp, translation %.4f ulp\n", tried,
              refused, worstUlps, worstShiftUlps);
  // Refused blocks skip the checks above, so this keeps the test from passing by refusing nearly
  // everything.
  EXPECT_GT(tried, 30000);
}

}  // namespace
