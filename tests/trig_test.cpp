// Sine, cosine and the inverse functions on values whose rounded results
// are known (exact ones, and the nearest floats as MPFR gives them), bit for
// bit: signs of zeros included. The check of every float against MPFR is
// tools/trig_exhaustive.cpp.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "Matrix3D.h"
#include "bits.h"
#include "trig/inverse.h"

namespace {

// Expected results are kept as float bit patterns, not as floats, so a zero of the wrong sign or a
// result one unit off in the last place fails.
struct SinCosCase {
  float x;
  uint32_t sin, cos;
};

constexpr uint32_t kNaN = 0x7fc00000u;  // any NaN
// kMinus is the sign bit alone: by itself it is -0, and or-ed into a positive pattern it negates
// it, so kMinus | kOne is 0xbf800000, or -1.
constexpr uint32_t kHalf = 0x3f000000u, kOne = 0x3f800000u, kRoot3Half = 0x3f5db3d7u,
                   kRoot2Half = 0x3f3504f3u, kMinus = 0x80000000u;

// A want equal to kNaN accepts a NaN of any sign or payload, so a table can't demand that exact
// pattern; NaNResultsHaveFixedBits compares the bits itself for that reason.
void expectBits(uint32_t want, float got, const char* what, float x) {
  if (want == kNaN) {
    EXPECT_TRUE(std::isnan(got)) << what << "(" << x << ") = " << got;
  } else {
    // hexfloat stays in force for got as well, so a failure shows both floats exactly.
    EXPECT_EQ(want, floatBits(got)) << what << "(" << std::hexfloat << x << ") = " << got;
  }
}

// Both results of sinCos for each case of the table.
template <size_t N>
void expectSinCos(void (*sinCos)(float, float*, float*), const SinCosCase (&cases)[N]) {
  for (const SinCosCase& c : cases) {
    float s, co;
    sinCos(c.x, &s, &co);
    expectBits(c.sin, s, "sin", c.x);
    expectBits(c.cos, co, "cos", c.x);
  }
}

TEST(SinCos, DegreesExactAndNearest) {
  const SinCosCase cases[] = {
      {0.0f, 0, kOne},
      {-0.0f, kMinus, kOne},
      {30.0f, kHalf, kRoot3Half},
      {-30.0f, kMinus | kHalf, kRoot3Half},
      {45.0f, kRoot2Half, kRoot2Half},
      {60.0f, kRoot3Half, kHalf},
      {90.0f, kOne, 0},  // cos 90 is +0
      {-90.0f, kMinus | kOne, 0},
      {150.0f, kHalf, kMinus | kRoot3Half},
      {180.0f, 0, kMinus | kOne},  // sin 180 = +0, sin -180 = -0
      {-180.0f, kMinus, kMinus | kOne},
      {270.0f, kMinus | kOne, 0},
      {360.0f, 0, kOne},
      {-360.0f, kMinus, kOne},
      {16777215.0f, kRoot2Half, kMinus | kRoot2Half},  // 2^24 - 1 = 46603 turns + 135
      {1e30f, kRoot3Half, kMinus | kHalf},             // 120 modulo 360
      {-1e30f, kMinus | kRoot3Half, kMinus | kHalf},
      {FLT_MAX, 0, kOne},          // a multiple of 360
      {0x1p-130f, 0x23bfu, kOne},  // a denormal sine
      {0x1p-149f, 0, kOne},        // below the smallest denormal: +0
      {-0x1p-149f, kMinus, kOne},
      {INFINITY, kNaN, kNaN},
      {-INFINITY, kNaN, kNaN},
      {NAN, kNaN, kNaN},
  };
  expectSinCos(matrix3DSinCos, cases);
}

// No float equals pi/2 or pi, so the results there are small but not zero. Both nearest floats lie
// slightly above the exact value, which makes the cosine at the first and the sine at the second
// negative. Unlike in degrees, the sine of 2^-149 is 2^-149 itself, bit pattern 1.
TEST(SinCos, RadiansNearest) {
  const SinCosCase cases[] = {
      {0.0f, 0, kOne},
      {-0.0f, kMinus, kOne},
      {0x1p-149f, 1, kOne},
      {0x1p-12f, 0x39800000u, kOne},
      {1.0f, 0x3f576aa4u, 0x3f0a5140u},
      {0x1.921fb6p+0f, kOne, 0xb33bbd2eu},           // the float nearest pi/2
      {0x1.921fb6p+1f, 0xb3bbbd2eu, kMinus | kOne},  // and pi
      {4.0f, 0xbf41bdcfu, 0xbf275530u},
      {0x1p17f, 0xbf7fc5ecu, 0x3d2c676bu},  // the first reduced with 1/pi's bits
      {1e30f, 0xbf4a89b0u, 0xbf1c9222u},
      {FLT_MAX, 0xbf0599b3u, 0x3f5a5f96u},
      {-FLT_MAX, 0x3f0599b3u, 0x3f5a5f96u},
      {INFINITY, kNaN, kNaN},
      {NAN, kNaN, kNaN},
  };
  expectSinCos(matrix3DSinCosRadians, cases);
}

// Every multiple of 90 up to 2^24 gives exactly 0 and +-1.
TEST(SinCos, QuarterTurnsExact) {
  // The bound is 186413, and 90 * 186413 = 16777170 is below 2^24, where every integer is a float,
  // so the cast to float doesn't round the angle.
  for (int k = -(1 << 24) / 90; k <= (1 << 24) / 90; k++) {
    float s, c;
    matrix3DSinCos(static_cast<float>(90 * k), &s, &c);
    // The % of a negative k is zero or negative in C++, hence the second step: k = -1 (-90
    // degrees) gives -1, then 3, the quarter where the sine is -1.
    const int q = ((k % 4) + 4) % 4;
    // A zero sine takes the sign of the angle, so -180 and -360 want -0, while a zero cosine is +0
    // on both sides.
    const float wantS[4] = {k < 0 ? -0.0f : 0.0f, 1.0f, k < 0 ? -0.0f : 0.0f, -1.0f};
    const float wantC[4] = {1.0f, 0.0f, -1.0f, 0.0f};
    // Bits are compared because == holds between +0 and -0. ASSERT ends the test at the first bad
    // angle instead of reporting up to 372827 of them.
    ASSERT_EQ(floatBits(wantS[q]), floatBits(s)) << 90 * k;
    ASSERT_EQ(floatBits(wantC[q]), floatBits(c)) << 90 * k;
  }
}

// A NaN result has the same bits everywhere: the (first) input NaN,
// quieted, or 0x7fc00000 where the input is none (not each instruction
// set's inf - inf).
TEST(SinCos, NaNResultsHaveFixedBits) {
  float s, c;
  for (float x : {INFINITY, -INFINITY}) {
    matrix3DSinCos(x, &s, &c);
    EXPECT_EQ(0x7fc00000u, floatBits(s));
    EXPECT_EQ(0x7fc00000u, floatBits(c));
    matrix3DSinCosRadians(x, &s, &c);
    EXPECT_EQ(0x7fc00000u, floatBits(s));
    EXPECT_EQ(0x7fc00000u, floatBits(c));
  }
  // The same pattern must come out of both sine and cosine, sign and payload kept.
  const float payload = floatFromBits(0xffc01234u);  // a quiet NaN with a sign and a payload
  matrix3DSinCos(payload, &s, &c);
  EXPECT_EQ(0xffc01234u, floatBits(s));
  EXPECT_EQ(0xffc01234u, floatBits(c));
  // 2 is outside the domain and is no NaN itself, so there is no payload to pass on and the fixed
  // pattern is due.
  EXPECT_EQ(0x7fc00000u, floatBits(m3dAsinDegrees(2.0f)));
  EXPECT_EQ(0x7fc00000u, floatBits(m3dAcosRadians(-INFINITY)));
  EXPECT_EQ(0xffc01234u, floatBits(m3dAsinRadians(payload)));
  // Quieting sets bit 0x00400000 and leaves the rest: 0x7f805678 becomes 0x7fc05678.
  EXPECT_EQ(0x7fc05678u,
            floatBits(m3dAcosDegrees(floatFromBits(0x7f805678u))));  // signalling: quieted
  // With two NaNs the first argument, y, wins; the next check has a NaN only in x, which then
  // comes through.
  EXPECT_EQ(0xffc01234u, floatBits(m3dAtan2Degrees(payload, floatFromBits(0x7fc00001u))));
  EXPECT_EQ(0x7fc00001u, floatBits(m3dAtan2Radians(1.0f, floatFromBits(0x7fc00001u))));
}

struct InverseCase {
  float x;
  uint32_t asinDegrees, acosDegrees, asinRadians, acosRadians;
};

// kPiHalf differs from kPi by one step of the exponent, 0x00800000, so it is exactly half of it.
constexpr uint32_t kPi = 0x40490fdbu, kPiHalf = 0x3fc90fdbu, k90 = 0x42b40000u, k180 = 0x43340000u;

// 0x1.000002p+0 is the first float above 1, so the domain must end exactly at 1. For 2^-149 the
// arcsine in degrees is about 57.3 units of 2^-149, which rounds to 57, or 0x39.
TEST(InverseTrig, AsinAcos) {
  const InverseCase cases[] = {
      {0.0f, 0, k90, 0, kPiHalf},
      {-0.0f, kMinus, k90, kMinus, kPiHalf},
      {0.5f, 0x41f00000u /* 30 */, 0x42700000u /* 60 */, 0x3f060a92u, 0x3f860a92u},
      {-0.5f, 0xc1f00000u, 0x42f00000u /* 120 */, 0xbf060a92u, 0x40060a92u},
      {1.0f, k90, 0, kPiHalf, 0},
      {-1.0f, kMinus | k90, k180, kMinus | kPiHalf, kPi},
      {0x1p-149f, 0x00000039u, k90, 1, kPiHalf},
      {0x1.000002p+0f, kNaN, kNaN, kNaN, kNaN},
      {-2.0f, kNaN, kNaN, kNaN, kNaN},
      {INFINITY, kNaN, kNaN, kNaN, kNaN},
      {NAN, kNaN, kNaN, kNaN, kNaN},
  };
  for (const InverseCase& c : cases) {
    expectBits(c.asinDegrees, m3dAsinDegrees(c.x), "asin degrees", c.x);
    expectBits(c.acosDegrees, m3dAcosDegrees(c.x), "acos degrees", c.x);
    expectBits(c.asinRadians, m3dAsinRadians(c.x), "asin", c.x);
    expectBits(c.acosRadians, m3dAcosRadians(c.x), "acos", c.x);
  }
}

struct Atan2Case {
  float y, x;
  uint32_t degrees, radians;
};

// The sign of a zero x picks between 0 and 180 degrees when y is zero too, and the sign of y
// carries over to the result: (0, -0) gives 180 and (-0, -0) gives -180.
TEST(InverseTrig, Atan2QuadrantsZerosInfinities) {
  const uint32_t k45 = 0x42340000u, k135 = 0x43070000u, kPi4 = 0x3f490fdbu, k3Pi4 = 0x4016cbe4u;
  const Atan2Case cases[] = {
      {1.0f, 1.0f, k45, kPi4},
      {-3.0f, 3.0f, kMinus | k45, kMinus | kPi4},
      {2.0f, -2.0f, k135, k3Pi4},
      {1.0f, 0.0f, k90, kPiHalf},
      {1.0f, -0.0f, k90, kPiHalf},
      {-1.0f, 0.0f, kMinus | k90, kMinus | kPiHalf},
      {0.0f, 1.0f, 0, 0},
      {-0.0f, 1.0f, kMinus, kMinus},
      {0.0f, -1.0f, k180, kPi},
      {-0.0f, -1.0f, kMinus | k180, kMinus | kPi},
      {0.0f, 0.0f, 0, 0},
      {-0.0f, 0.0f, kMinus, kMinus},
      {0.0f, -0.0f, k180, kPi},
      {-0.0f, -0.0f, kMinus | k180, kMinus | kPi},
      {INFINITY, 5.0f, k90, kPiHalf},
      {-INFINITY, -5.0f, kMinus | k90, kMinus | kPiHalf},
      {INFINITY, INFINITY, k45, kPi4},
      {-INFINITY, -INFINITY, kMinus | k135, kMinus | k3Pi4},
      {7.0f, INFINITY, 0, 0},
      {-7.0f, INFINITY, kMinus, kMinus},
      {7.0f, -INFINITY, k180, kPi},
      {0x1p-149f, FLT_MAX, 0, 0},  // the ratio underflows to +0
      {FLT_MAX, 0x1p-149f, k90, kPiHalf},
      {NAN, 1.0f, kNaN, kNaN},
      {1.0f, NAN, kNaN, kNaN},
  };
  for (const Atan2Case& c : cases) {
    // expectBits reports only the one input it is given, here y, so the trace adds the whole pair
    // to a failure.
    SCOPED_TRACE(testing::Message() << "atan2(" << c.y << ", " << c.x << ")");
    expectBits(c.degrees, m3dAtan2Degrees(c.y, c.x), "atan2 degrees", c.y);
    expectBits(c.radians, m3dAtan2Radians(c.y, c.x), "atan2", c.y);
  }
}

// The reductions assume rounding to nearest; a caller that set another mode
// gets the same bits (so never more than 1 in magnitude, and the sine of a
// tiny angle tiny), and its mode back.
TEST(SinCos, RoundsToNearestInAnyFloatingPointMode) {
  std::mt19937 random(7);
  // The multiples of 90 degrees: exact zeros, whose signs sums give by the mode.
  std::vector<float> angles = {1e-30f,     -1e-30f, 0.0f,   -0.0f,   1e-45f, 45.0f,
                               90.0f,      -90.0f,  180.0f, -180.0f, 270.0f, 78750.0f,
                               359.99997f, 1e-7f,   3e7f,   FLT_MAX};
  for (int i = 0; i < 20000; i++) {
    const uint32_t bits = random();
    if (((bits >> 23) & 0xff) != 0xff) angles.push_back(floatFromBits(bits));
  }
  auto results = [&angles] {
    std::vector<uint32_t> out;
    for (float a : angles) {
      float s, c;
      Matrix3D m;
      matrix3DSinCos(a, &s, &c);
      out.push_back(floatBits(s)), out.push_back(floatBits(c));
      matrix3DSinCosRadians(a, &s, &c);
      out.push_back(floatBits(s)), out.push_back(floatBits(c));
      matrix3DRotationSet(m, 0, 0, 1, a, 1);
      out.push_back(floatBits(m[0][0])), out.push_back(floatBits(m[0][1]));
      matrix3DRotationSetRadians(m, 1, 2, 3, a, 1);
      out.push_back(floatBits(m[0][0])), out.push_back(floatBits(m[2][1]));
      matrix3DEulerSet(m, "ZYX", a, 0.5f * a, 30, 1);
      out.push_back(floatBits(m[0][0])), out.push_back(floatBits(m[1][2]));
    }
    return out;
  };
  const std::vector<uint32_t> nearest = results();
  const int rounding = std::fegetround();
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    if (std::fegetround() != mode) GTEST_SKIP() << "one rounding mode only (WebAssembly)";
    const std::vector<uint32_t> got = results();
    EXPECT_EQ(std::fegetround(), mode);
    std::fesetround(rounding);
    ASSERT_EQ(got.size(), nearest.size());
    for (size_t i = 0; i < got.size(); i++) {
      ASSERT_EQ(got[i], nearest[i]) << "rounding mode " << mode << ", angle " << std::hexfloat
                                    << angles[i / 10] << ", result " << i % 10;
    }
  }
}

}  // namespace
