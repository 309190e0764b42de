// The rotation functions against scipy's Rotation, in double precision from
// the same float inputs (scipy_reference.py writes the table at build time).
// Matrix entries are compared in units of 2^-24 (an ulp of 1, the largest
// entry: entries near 0 carry the error of the sines and cosines of 1),
// angles in degrees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Matrix3D.h"

namespace {

// pi to double precision (M_PI is not ISO C++, and mingw lacks it).
constexpr double kPi = 3.14159265358979323846;

struct EulerReference {
  const char* sequence;
  float angles[3];
  double matrix[3][3];   // from_euler(sequence, angles).as_matrix()
  float stored[3][3];    // that matrix rounded to float
  double anglesBack[3];  // from_matrix(stored).as_euler(sequence)
  bool locked;           // whether that as_euler warns of gimbal lock
};
struct QuaternionReference {
  float q[4];           // w first
  double matrix[3][3];  // from_quat (x, y, z, w)
  float stored[3][3];
  double qBack[4];  // from_matrix(stored).as_quat(), w first, w >= 0
};
struct AxisAngleReference {
  float axis[3];
  float degrees;
  double matrix[3][3];  // from_rotvec(unit axis * degrees in radians)
  float radians;        // degrees in radians, rounded to float
  double matrixRadians[3][3];
};
struct RotationVectorReference {
  float v[3];
  double matrix[3][3];         // from_rotvec(v)
  double matrixDegrees[3][3];  // from_rotvec(v, degrees=True)
};

#ifdef MATRIX3D_SCIPY_REFERENCE
#include "scipy_reference.inc"
#define SKIP_WITHOUT_SCIPY() (void)0
#else
const EulerReference kEulerReference[1] = {};
const QuaternionReference kQuaternionReference[1] = {};
const AxisAngleReference kAxisAngleReference[1] = {};
const RotationVectorReference kRotationVectorReference[1] = {};
#define SKIP_WITHOUT_SCIPY() \
  GTEST_SKIP() << "no scipy at configure time (Debian: python3-scipy for /usr/bin/python3)"
#endif

// Largest |entry - reference| over the block, in units of 2^-24.
double blockError(Matrix3D m, const double reference[3][3]) {
  double worst = 0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) worst = std::fmax(worst, std::fabs(m[j][i] - reference[i][j]));
  return worst / 0x1p-24;
}

void storeBlock(Matrix3D m, const float stored[3][3]) {
  matrix3DInit(m);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) m[j][i] = stored[i][j];
}

// |a - b| in degrees, as turns: 180 and -180 are the same angle.
double angleError(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::fmin(d, 360.0 - d);
}

std::string caseName(const char* sequence, const float a[3]) {
  char text[96];
  std::snprintf(text, sizeof text, "%s (%.9g, %.9g, %.9g)", sequence, a[0], a[1], a[2]);
  return text;
}

// Bounds, with what the tables reach. One rounding of a value computed in
// double is 0.5 (QuaternionSet, QuaternionGet: 0.47 and 0.39), and so is
// that of the Euler and axis-angle blocks, correctly rounded.
const double kEulerBlockBound = 0.5001;  // ulps of 1, entry by entry
const double kAxisAngleBound = 0.5001;   // ulps of 1: correctly rounded
const double kQuaternionBound = 0.5001;  // ulps of 1, block entries and components
const double kAngleBound = 1e-5;         // degrees (reached: 2.5e-6; an ulp of 180 is 1.5e-5)

TEST(Scipy, EulerSetGivesFromEulerOfEverySequence) {
  SKIP_WITHOUT_SCIPY();
  for (const EulerReference& c : kEulerReference) {
    Matrix3D m;
    matrix3DEulerSet(m, c.sequence, c.angles[0], c.angles[1], c.angles[2], 1);
    EXPECT_LE(blockError(m, c.matrix), kEulerBlockBound) << caseName(c.sequence, c.angles);
  }
}

TEST(Scipy, EulerGetGivesAsEulerOfEverySequenceGimbalLockIncluded) {
  SKIP_WITHOUT_SCIPY();
  for (const EulerReference& c : kEulerReference) {
    Matrix3D m;
    storeBlock(m, c.stored);
    float angles[3];
    matrix3DEulerGet(m, c.sequence, angles);
    for (int k = 0; k < 3; k++)
      EXPECT_LE(angleError(angles[k], c.anglesBack[k]), kAngleBound)
          << caseName(c.sequence, c.angles) << " angle " << k + 1 << ": " << angles[k]
          << " vs scipy's " << c.anglesBack[k];
  }
}

TEST(Scipy, EulerGetLockSaysGimbalLockWhereAsEulerWarns) {
  SKIP_WITHOUT_SCIPY();
  for (const EulerReference& c : kEulerReference) {
    Matrix3D m;
    storeBlock(m, c.stored);
    float angles[3];
    int locked = -1;
    ASSERT_EQ(matrix3DEulerGetLockChecked(m, c.sequence, angles, &locked, nullptr, 0), 0);
    EXPECT_EQ(locked, c.locked ? 1 : 0) << caseName(c.sequence, c.angles);
  }
}

TEST(Scipy, QuaternionSetAndGetGiveFromQuatAndAsQuatWFirst) {
  SKIP_WITHOUT_SCIPY();
  for (const QuaternionReference& c : kQuaternionReference) {
    const std::string name = caseName("wxyz", c.q) + " z " + std::to_string(c.q[3]);
    Matrix3D m;
    matrix3DQuaternionSet(m, c.q[0], c.q[1], c.q[2], c.q[3], 1);
    EXPECT_LE(blockError(m, c.matrix), kQuaternionBound) << name;
    storeBlock(m, c.stored);
    float q[4];
    matrix3DQuaternionGet(m, q);
    for (int k = 0; k < 4; k++)
      EXPECT_LE(std::fabs(q[k] - c.qBack[k]) / 0x1p-24, kQuaternionBound) << name << " " << k;
  }
}

TEST(Scipy, RotationSetGivesFromRotvecInDegreesAndRadians) {
  SKIP_WITHOUT_SCIPY();
  for (const AxisAngleReference& c : kAxisAngleReference) {
    const float a[3] = {c.axis[0], c.axis[1], c.axis[2]};
    Matrix3D m;
    matrix3DRotationSet(m, a[0], a[1], a[2], c.degrees, 1);
    EXPECT_LE(blockError(m, c.matrix), kAxisAngleBound) << caseName("axis", a) << " " << c.degrees;
    matrix3DRotationSetRadians(m, a[0], a[1], a[2], c.radians, 1);
    EXPECT_LE(blockError(m, c.matrixRadians), kAxisAngleBound)
        << caseName("axis", a) << " " << c.radians << " rad";
  }
}

// Rotation vectors: the axis-angle block's bound, and half an ulp of the
// angle |v| rounded to float (whose change moves an entry by as much).
TEST(Scipy, RotationVectorSetGivesFromRotvecInRadiansAndDegrees) {
  SKIP_WITHOUT_SCIPY();
  for (const RotationVectorReference& c : kRotationVectorReference) {
    const double x = c.v[0], y = c.v[1], z = c.v[2];
    const float length = static_cast<float>(std::sqrt(x * x + y * y + z * z));
    const double halfUlp = length > 0 ? std::ldexp(0.5, std::ilogb(length) - 23) : 0;
    Matrix3D m;
    ASSERT_EQ(matrix3DRotationVectorSetChecked(m, c.v[0], c.v[1], c.v[2], 1, nullptr, 0), 0);
    EXPECT_LE(blockError(m, c.matrix), kAxisAngleBound + halfUlp / 0x1p-24)
        << caseName("rotvec", c.v);
    const double halfUlpRadians = halfUlp * kPi / 180;
    ASSERT_EQ(matrix3DRotationVectorSetDegreesChecked(m, c.v[0], c.v[1], c.v[2], 1, nullptr, 0), 0);
    EXPECT_LE(blockError(m, c.matrixDegrees), kAxisAngleBound + halfUlpRadians / 0x1p-24)
        << caseName("rotvec degrees", c.v);
  }
}

}  // namespace
