// The wide fixed-point core (trig/wide.h) against MPFR: sine and cosine in
// degrees and radians, the unit axis, and the rounding to float next to
// midpoints.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "trig/wide.h"

namespace {

constexpr int kPrecision = 2000;

class Mpfr {
 public:
  Mpfr() { mpfr_init2(v, kPrecision); }
  ~Mpfr() { mpfr_clear(v); }
  Mpfr(const Mpfr&) = delete;
  Mpfr& operator=(const Mpfr&) = delete;
  mpfr_t v;
};

void toMpfr(const M3dWide& w, mpfr_t out) {
  mpfr_set_ui(out, 0, MPFR_RNDN);
  Mpfr limb;
  for (int k = 0; k < kM3dWideLimbs; k++) {
    mpfr_set_ui(limb.v, w.limb[k], MPFR_RNDN);
    mpfr_mul_2si(limb.v, limb.v, 32 * k - 768, MPFR_RNDN);
    mpfr_add(out, out, limb.v, MPFR_RNDN);  // exact at 2000 bits
  }
  if (w.negative) mpfr_neg(out, out, MPFR_RNDN);
}

// An e with |w - exact| < 2^e, or -1000 when they agree.
long errorLog2(const M3dWide& w, const mpfr_t exact) {
  Mpfr d;
  toMpfr(w, d.v);
  mpfr_sub(d.v, d.v, exact, MPFR_RNDN);
  return mpfr_zero_p(d.v) ? -1000 : static_cast<long>(mpfr_get_exp(d.v));
}

float bitsToFloat(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// Angles: exact multiples, tiny, huge, the reductions' edges, and random
// bit patterns of every exponent.
std::vector<float> angles() {
  std::vector<float> a = {0.0f,       -0.0f,       30.0f,      45.0f,      60.0f,
                          90.0f,      -90.0f,      180.0f,     270.0f,     360.0f,
                          1e-45f,     -1e-40f,     1e-10f,     3.0e38f,    -3.4028235e38f,
                          8388608.0f, 16777216.0f, 1.5707964f, 3.1415927f, 6.2831855f,
                          1e6f,       33554432.0f};
  std::mt19937 random(20270104);
  for (int i = 0; i < 3000; i++) {
    const float f = bitsToFloat(static_cast<uint32_t>(random()));
    if (std::isfinite(f)) a.push_back(f);
  }
  return a;
}

TEST(WideCore, SinCosDegreesWithinTwoToMinus750) {
  Mpfr x, s, c;
  for (float angle : angles()) {
    M3dWide ws, wc;
    m3dWideSinCosDegrees(angle, &ws, &wc);
    mpfr_set_flt(x.v, angle, MPFR_RNDN);
    mpfr_sinu(s.v, x.v, 360, MPFR_RNDN);
    mpfr_cosu(c.v, x.v, 360, MPFR_RNDN);
    EXPECT_LE(errorLog2(ws, s.v), -750) << angle;
    EXPECT_LE(errorLog2(wc, c.v), -750) << angle;
  }
}

TEST(WideCore, SinCosDegreesExactAtQuarterTurns) {
  for (float angle : {0.0f, 90.0f, 180.0f, -270.0f, 360.0f, 0x1.68p108f}) {  // 45 * 2^103
    M3dWide s, c;
    m3dWideSinCosDegrees(angle, &s, &c);
    Mpfr x, es, ec;
    mpfr_set_flt(x.v, angle, MPFR_RNDN);
    mpfr_sinu(es.v, x.v, 360, MPFR_RNDN);
    mpfr_cosu(ec.v, x.v, 360, MPFR_RNDN);
    EXPECT_EQ(errorLog2(s, es.v), -1000) << angle;
    EXPECT_EQ(errorLog2(c, ec.v), -1000) << angle;
  }
}

TEST(WideCore, SinCosRadiansWithinTwoToMinus740) {
  Mpfr x, s, c;
  for (float angle : angles()) {
    M3dWide ws, wc;
    m3dWideSinCosRadians(angle, &ws, &wc);
    mpfr_set_flt(x.v, angle, MPFR_RNDN);
    mpfr_sin(s.v, x.v, MPFR_RNDN);
    mpfr_cos(c.v, x.v, MPFR_RNDN);
    EXPECT_LE(errorLog2(ws, s.v), -740) << angle;
    EXPECT_LE(errorLog2(wc, c.v), -740) << angle;
  }
}

TEST(WideCore, UnitAxisWithinTwoToMinus750) {
  const float axes[][3] = {{1, 0, 0},
                           {1, 1, 1},
                           {3, 4, 12},
                           {-1e-45f, 0, 0},
                           {3e38f, 3e38f, 3e38f},
                           {3e38f, 1e-45f, -2.0f},
                           {1e-40f, 1e-45f, 0},
                           {0.1f, -0.2f, 0.3f}};
  for (const auto& a : axes) {
    M3dWide u[3];
    m3dWideUnitAxis(a[0], a[1], a[2], u);
    Mpfr n, t, e;
    mpfr_set_ui(n.v, 0, MPFR_RNDN);
    for (int i = 0; i < 3; i++) {
      mpfr_set_flt(t.v, a[i], MPFR_RNDN);
      mpfr_sqr(t.v, t.v, MPFR_RNDN);
      mpfr_add(n.v, n.v, t.v, MPFR_RNDN);
    }
    mpfr_sqrt(n.v, n.v, MPFR_RNDN);
    for (int i = 0; i < 3; i++) {
      mpfr_set_flt(t.v, a[i], MPFR_RNDN);
      mpfr_div(e.v, t.v, n.v, MPFR_RNDN);
      EXPECT_LE(errorLog2(u[i], e.v), -750) << a[0] << " " << a[1] << " " << a[2] << " " << i;
    }
  }
}

// Rounding near midpoints: m3dWideToFloat(a + b * 2^shift) against MPFR's
// rounding of the same value, and a midpoint within the error taken as a
// tie to even.
TEST(WideCore, RoundsToFloatLikeMpfr) {
  struct Case {
    double base;  // a float or a midpoint between two
    int shift;    // the offset 2^shift, added and subtracted
  };
  const Case cases[] = {{1.0, -299},           {1.0 + 0x1p-24, -200},
                        {1.0 + 0x1p-24, -290}, {0.5 - 0x1p-26, -250},
                        {0x1p-150, -200},      {0x3p-150, -280},
                        {0x1p-126, -200},      {0x1p-127 + 0x1p-150, -210},
                        {0.0, -200},           {0.75, -160},
                        {-0.1, -299},          {0x1p-150, -700},
                        {1.0 + 0x1p-24, -759}, {-0x3p-150, -600}};
  for (const Case& k : cases) {
    for (int side = -1; side <= 1; side++) {
      M3dWide v = m3dWideFromDouble(k.base);
      M3dWide offset = m3dWideFromDouble(std::ldexp(1.0, k.shift));
      if (side < 0) v = m3dWideSub(v, offset);
      if (side > 0) v = m3dWideAdd(v, offset);
      Mpfr exact;
      toMpfr(v, exact.v);
      bool near = false;
      const float clear = m3dWideToFloat(v, k.shift - 1, &near);
      EXPECT_FALSE(near && side != 0) << k.base << " " << side;
      if (!near) {
        EXPECT_EQ(clear, mpfr_get_flt(exact.v, MPFR_RNDN)) << k.base << " " << side;
      }
      // With a wider error the offset value counts as the midpoint: a tie.
      const float wide = m3dWideToFloat(v, k.shift + 1, &near);
      mpfr_set_d(exact.v, k.base, MPFR_RNDN);
      EXPECT_EQ(wide, mpfr_get_flt(exact.v, MPFR_RNDN)) << k.base << " " << side;
    }
  }
}

}  // namespace
