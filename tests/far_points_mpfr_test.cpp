// matrix3DMultiplyPointsFromOrigin against the exact image A.p + b (MPFR,
// 256 bits) on UTM-sized clouds: each coordinate within the bound of
// docs/points.md ("Coordinates far from zero"),
//   4.001 2^-24 (|A| |p - o|)_i + 6 2^-53 ((|A| |o|)_i + |b_i|),
// and the largest error within 1 km of the origin for a rigid transform
// about 0.1 mm, as the README says. The float path's error on the same
// points is printed beside it.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "Matrix3D.h"
#include "Matrix3DArrays.h"
#include "support/mpfr_exact.h"

namespace {

// A.p + b, exactly, rounded to double only at the end.
void exactImage(const Matrix3D m, const double p[3], double out[3]) {
  Exact sum, term;
  for (int i = 0; i < 3; i++) {
    mpfr_set_flt(sum.v, m[3][i], MPFR_RNDN);
    for (int j = 0; j < 3; j++) {
      mpfr_set_flt(term.v, m[j][i], MPFR_RNDN);
      mpfr_mul_d(term.v, term.v, p[j], MPFR_RNDN);
      mpfr_add(sum.v, sum.v, term.v, MPFR_RNDN);
    }
    out[i] = mpfr_get_d(sum.v, MPFR_RNDN);
  }
}

enum Kind { kRigid, kScaled, kCount };
const char* const kKindNames[kCount] = {"rigid", "scaled and sheared"};

struct Worst {
  double error = 0, floatError = 0, boundUsed = 0;
};

TEST(FarPointsMpfr, UtmCloudsWithinTheBound) {
  std::mt19937_64 random(20270104);
  std::uniform_real_distribution<double> east(1.6e5, 8.3e5), north(0, 9.3e6), up(-500, 9000);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_real_distribution<float> unitFloat(-1, 1);
  const double kRadii[2] = {1e3, 1e4};
  Worst worst[kCount][2];
  const int kClouds = 400, kPoints = 1500;
  for (int cloud = 0; cloud < kClouds; cloud++) {
    const Kind kind = static_cast<Kind>(cloud % kCount);
    const int r = (cloud / kCount) % 2;
    Matrix3D m;
    matrix3DRotationSet(m, unitFloat(random), unitFloat(random), unitFloat(random) + 1.5f,
                        180 * unitFloat(random), 1);
    if (kind == kScaled) {
      for (int c = 0; c < 3; c++) {
        const float s = 0.5f + 0.75f * (1 + unitFloat(random));  // 0.5 to 2
        for (int k = 0; k < 3; k++) m[c][k] *= s;
      }
      m[1][0] += 0.5f * unitFloat(random);
    }
    matrix3DTranslationSet(m, 1e6f * unitFloat(random), 1e6f * unitFloat(random),
                           1e4f * unitFloat(random), 0);
    // The first point at a UTM position, the rest within the radius of it,
    // each to the millimetre (eastings, heights) or the centimetre.
    std::vector<double> points(3 * kPoints);
    const double centre[3] = {east(random), north(random), up(random)};
    for (int n = 0; n < kPoints; n++) {
      double offset[3];
      do {
        for (double& x : offset) x = kRadii[r] * unit(random);
      } while (n > 0 && std::hypot(offset[0], offset[1], offset[2]) > kRadii[r]);
      if (n == 0) offset[0] = offset[1] = offset[2] = 0;
      points[3 * n] = std::round((centre[0] + offset[0]) * 1000) / 1000;
      points[3 * n + 1] = std::round((centre[1] + offset[1]) * 100) / 100;
      points[3 * n + 2] = std::round((centre[2] + offset[2]) * 1000) / 1000;
    }
    double origin[3];
    matrix3DPointsOrigin(points.data(), kPoints, origin);
    std::vector<double> got(points.size());
    ASSERT_EQ(matrix3DMultiplyPointsFromOriginChecked(m, origin, points.data(), got.data(), kPoints,
                                                      nullptr, 0),
              0);
    std::vector<float> asFloats(points.begin(), points.end()), floatPath(points.size());
    matrix3DMultiplyPoints(m, asFloats.data(), floatPath.data(), kPoints);
    for (int n = 0; n < kPoints; n++) {
      const double* p = &points[3 * n];
      const double distance = std::hypot(p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]);
      double want[3];
      exactImage(m, p, want);
      for (int i = 0; i < 3; i++) {
        double offsetTerm = 0, originTerm = std::fabs(m[3][i]);
        for (int j = 0; j < 3; j++) {
          offsetTerm += std::fabs(m[j][i]) * std::fabs(p[j] - origin[j]);
          originTerm += std::fabs(m[j][i]) * std::fabs(origin[j]);
        }
        const double bound = 4.001 * 0x1p-24 * offsetTerm + 6 * 0x1p-53 * originTerm;
        const double error = std::fabs(got[3 * n + i] - want[i]);
        ASSERT_LE(error, bound) << "cloud " << cloud << " point " << n << " coordinate " << i;
        if (distance <= kRadii[r]) {
          Worst& w = worst[kind][r];
          w.error = std::max(w.error, error);
          w.boundUsed = std::max(w.boundUsed, error / bound);
          w.floatError = std::max(w.floatError, std::fabs(floatPath[3 * n + i] - want[i]));
        }
      }
    }
  }
  for (int kind = 0; kind < kCount; kind++)
    for (int r = 0; r < 2; r++) {
      const Worst& w = worst[kind][r];
      std::printf(
          "%s, within %.0f km: largest error %.4f mm (%.2f of the bound); the float path's %.1f "
          "mm\n",
          kKindNames[kind], kRadii[r] / 1e3, w.error * 1e3, w.boundUsed, w.floatError * 1e3);
    }
  // The README's figure: within 1 km, a rigid transform, about 0.1 mm.
  EXPECT_LE(worst[kRigid][0].error, 0.125e-3);
}

}  // namespace
