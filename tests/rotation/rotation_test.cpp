// Rotations from angles: exact quarter turns, modes, round trips,
// interpolation, orthonormalisation and the caller's mistakes.
#include <algorithm>
#include <array>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bits.h"
#include "rounding_modes.h"

namespace {

// The block of m as R(row i, column j) = m[j][i].
double entry(Matrix3D m, int i, int j) { return m[j][i]; }

// max |R^T R - I| of the block, in double.
double orthonormalDistance(Matrix3D m) {
  // The double return of entry keeps each product of two floats exact (24 + 24 bits fit in 53), so
  // only the sums round. Bounds as small as 2^-22 therefore measure the block and not this helper.
  double worst = 0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      // Element (i, j) of R^T R is the dot product of columns i and j, stored as m[i] and m[j]. It
      // should be 1 on the diagonal (unit length) and 0 elsewhere (perpendicular).
      double dot = 0;
      for (int k = 0; k < 3; k++) dot += entry(m, k, i) * entry(m, k, j);
      worst = std::fmax(worst, std::fabs(dot - (i == j ? 1 : 0)));
    }
  return worst;
}

// Largest entry-by-entry distance of the two blocks. Translation and the fourth column are left
// out, so tests that care about those check them on their own.
double blockDifference(Matrix3D a, Matrix3D b) {
  double worst = 0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      worst = std::fmax(worst, std::fabs(entry(a, i, j) - entry(b, i, j)));
  return worst;
}

// A block of -1, 0, 1 as rows, with the identity's fourth row and column.
void blockOf(Matrix3D m, const int rows[3][3]) {
  // matrix3DInit supplies the fourth row and column, and the loop replaces just the block. Tables
  // are written as on paper, hence the swap: rows[i][j] goes to m[j][i]. An int 0 converts to +0,
  // so the expected matrix holds no -0.
  matrix3DInit(m);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) m[j][i] = static_cast<float>(rows[i][j]);
}

// The six orders of three different axes and the six with equal outer axes, each in upper case
// (intrinsic) and lower case (extrinsic): 24 in all. No axis stands twice in a row, since the
// sequence check refuses that.
const char* const kSequences[] = {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX", "XYX", "XZX",
                                  "YXY", "YZY", "ZXZ", "ZYZ", "xyz", "xzy", "yxz", "yzx",
                                  "zxy", "zyx", "xyx", "xzx", "yxy", "yzy", "zxz", "zyz"};

// One call with the block it must give. The lambdas capture nothing, which is what lets them
// convert to the plain function pointer; rows is in paper order, as blockOf takes it.
struct QuarterTurn {
  const char* what;
  void (*set)(Matrix3D m);
  int rows[3][3];
};

TEST(Rotation, QuarterAndHalfTurnsAreExact) {
  const QuarterTurn cases[] = {
      {"z +90",
       [](Matrix3D m) { matrix3DRotationSet(m, 0, 0, 1, 90, 1); },
       {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
      {"x -90, axis of length 7",
       [](Matrix3D m) { matrix3DRotationSet(m, 7, 0, 0, -90, 1); },
       {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
      {"y 450",
       [](Matrix3D m) { matrix3DRotationSet(m, 0, 1, 0, 450, 1); },
       {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
      {"-z 180",
       [](Matrix3D m) { matrix3DRotationSet(m, 0, 0, -2, 180, 1); },
       {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}},
      {"x 0",
       [](Matrix3D m) { matrix3DRotationSet(m, -1, 0, 0, -0.0f, 1); },
       {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {"quaternion cos 45, sin 45 about z",
       [](Matrix3D m) { matrix3DQuaternionSet(m, 0.70710677f, 0, 0, 0.70710677f, 1); },
       {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
      {"quaternion (0, 0, 3, 0)",
       [](Matrix3D m) { matrix3DQuaternionSet(m, 0, 0, 3, 0, 1); },
       {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},
      {"quaternion (1, 1, 1, 1): a third of a turn, a permutation",
       [](Matrix3D m) { matrix3DQuaternionSet(m, 1, 1, 1, 1, 1); },
       {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
      {"quaternion (1, 0, 0, 1): a quarter turn of length 2",
       [](Matrix3D m) { matrix3DQuaternionSet(m, 1, 0, 0, 1, 1); },
       {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
      {"quaternion (FLT_MAX, 0, FLT_MAX, 0)",
       [](Matrix3D m) { matrix3DQuaternionSet(m, FLT_MAX, 0, FLT_MAX, 0, 1); },
       {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
      {"quaternion of denormals (0, 2^-149, -2^-149, 0)",
       [](Matrix3D m) { matrix3DQuaternionSet(m, 0, 0x1p-149f, -0x1p-149f, 0, 1); },
       {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}},
      {"ZYX 90 0 0",
       [](Matrix3D m) { matrix3DEulerSet(m, "ZYX", 90, 0, 0, 1); },
       {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
      {"ZYX 90 90 0",
       [](Matrix3D m) { matrix3DEulerSet(m, "ZYX", 90, 90, 0, 1); },
       {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}}},
      {"xyz 90 90 0 = ZYX 0 90 90",
       [](Matrix3D m) { matrix3DEulerSet(m, "xyz", 90, 90, 0, 1); },
       {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}}},
      {"ZXZ 180 -90 270",
       [](Matrix3D m) { matrix3DEulerSet(m, "ZXZ", 180, -90, 270, 1); },
       {{0, -1, 0}, {0, 0, -1}, {1, 0, 0}}},
      // Composite turns: the entries cancel exactly, from inexact sines.
      {"ZYX -135 -90 -135",
       [](Matrix3D m) { matrix3DEulerSet(m, "ZYX", -135, -90, -135, 1); },
       {{0, -1, 0}, {0, 0, -1}, {1, 0, 0}}},
      {"ZYX 45 90 45 = y 90",
       [](Matrix3D m) { matrix3DEulerSet(m, "ZYX", 45, 90, 45, 1); },
       {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
      {"zyx 135 -90 45",
       [](Matrix3D m) { matrix3DEulerSet(m, "zyx", 135, -90, 45, 1); },
       {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}}},
  };
  for (const QuarterTurn& c : cases) {
    Matrix3D m, expected;
    c.set(m);
    blockOf(expected, c.rows);
    EXPECT_MATRIX_BITS(m, expected) << c.what;  // bits: no -0 either
  }
}

// Entries that are floats exactly (0, +-1/4, +-1/2, 3/4, 1) come out so from
// composite turns too, products of irrational sines among them; the others
// (NaN here) are irrational.
TEST(Rotation, EulerSetGivesExactEntriesExactly) {
  const float n = NAN;
  struct Case {
    const char* sequence;
    float a1, a2, a3;
    float rows[3][3];
  } cases[] = {
      {"ZYZ", 20, 0, 40, {{0.5f, n, 0}, {n, 0.5f, 0}, {0, 0, 1}}},    // z 60
      {"xyx", 100, 0, -40, {{1, 0, 0}, {0, 0.5f, n}, {0, n, 0.5f}}},  // x 60
      {"XZX", -135, -90, -135, {{0, n, n}, {n, -0.5f, -0.5f}, {n, 0.5f, 0.5f}}},
      {"zyz", -30, 90, -30, {{-0.25f, n, n}, {n, 0.75f, -0.5f}, {n, -0.5f, 0}}},
      {"yzy", 75, 90, -15, {{0.25f, n, n}, {n, 0, n}, {n, n, 0.25f}}},
  };
  for (const Case& c : cases) {
    Matrix3D m;
    matrix3DEulerSet(m, c.sequence, c.a1, c.a2, c.a3, 1);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) {
        if (std::isnan(c.rows[i][j])) continue;
        EXPECT_EQ(floatBits(m[j][i]), floatBits(c.rows[i][j]))
            << c.sequence << " " << c.a1 << " " << c.a2 << " " << c.a3 << " R(" << i << ", " << j
            << ") = " << m[j][i];
      }
  }
}

// Every entry of matrix3DRotationSet is the float nearest its exact value,
// so the entries that are floats come out as they are, whatever the axis's
// length: 120 degrees about (1, 1, 1) permutes the axes, 180 about (1, 1, 0)
// swaps x and y with exact zeros from -1 + 2 (1/2), and 60 degrees gives
// halves and the float nearest sqrt(3)/2.
TEST(Rotation, AxisRotationEntriesThatAreFloatsComeOutExactly) {
  const float h = 0.5f, r = static_cast<float>(std::sqrt(3.0) / 2);
  struct Case {
    float axis[3], degrees;
    float rows[3][3];
  };
  const Case cases[] = {
      {{1, 1, 1}, 120, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
      {{3e38f, 3e38f, 3e38f}, 120, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
      {{1e-45f, 1e-45f, 1e-45f}, -240, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
      {{-2, -2, -2}, 120, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
      {{1, 1, 0}, 180, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}},
      {{0, -5, 5}, -540, {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}},
      {{0, 0, 1}, 60, {{h, -r, 0}, {r, h, 0}, {0, 0, 1}}},
      {{-4, 0, 0}, 300, {{1, 0, 0}, {0, h, -r}, {0, r, h}}},
      {{0, 1e-30f, 0}, 1000000320.0f, {{-h, 0, -r}, {0, 1, 0}, {r, 0, -h}}},  // 240 mod 360
  };
  for (const Case& c : cases) {
    Matrix3D m, expected;
    matrix3DRotationSet(m, c.axis[0], c.axis[1], c.axis[2], c.degrees, 1);
    matrix3DInit(expected);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) expected[j][i] = c.rows[i][j];
    EXPECT_MATRIX_BITS(m, expected)
        << c.axis[0] << " " << c.axis[1] << " " << c.axis[2] << " " << c.degrees;
  }
}

// Every integer quaternion with components in [-3, 3], at scales from
// denormal to near FLT_MAX: each entry is the float nearest its exact
// value, which for small integers a float division gives (IEEE rounds a
// quotient of exact operands once).
TEST(Rotation, QuaternionSetGivesTheNearestFloatAtAnyLength) {
  const float scales[] = {0x1p-140f, 0x1p-60f, 1.0f, 0x1p60f, 0x1p120f};
  for (int w = -3; w <= 3; w++)
    for (int x = -3; x <= 3; x++)
      for (int y = -3; y <= 3; y++)
        for (int z = -3; z <= 3; z++) {
          const int n = w * w + x * x + y * y + z * z;
          if (n == 0) continue;
          const int numerators[3][3] = {
              {w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (x * z + w * y)},
              {2 * (x * y + w * z), w * w + y * y - x * x - z * z, 2 * (y * z - w * x)},
              {2 * (x * z - w * y), 2 * (y * z + w * x), w * w + z * z - x * x - y * y}};
          Matrix3D expected;
          matrix3DInit(expected);
          for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
              expected[j][i] = static_cast<float>(numerators[i][j]) / static_cast<float>(n) + 0.0f;
          for (float s : scales) {
            Matrix3D m;
            matrix3DQuaternionSet(m, s * w, s * x, s * y, s * z, 1);
            EXPECT_MATRIX_BITS(m, expected)
                << w << " " << x << " " << y << " " << z << " times " << s;
          }
        }
}

TEST(Rotation, ModeOneResetsOtherModesKeepTheTranslation) {
  Matrix3D m, expected;
  matrixSequence(m);
  matrix3DRotationSet(m, 0, 0, 1, 90, 0);
  matrixFromList(expected, {0, 1, 0, 4, -1, 0, 0, 8, 0, 0, 1, 12, 13, 14, 15, 16});
  EXPECT_MATRIX_BITS(m, expected);
  matrixSequence(m);
  matrix3DQuaternionSet(m, 1, 0, 0, 0, 2);
  matrixFromList(expected, {1, 0, 0, 4, 0, 1, 0, 8, 0, 0, 1, 12, 13, 14, 15, 16});
  EXPECT_MATRIX_BITS(m, expected);
  matrixSequence(m);
  matrix3DEulerSet(m, "zyx", 0, 0, 0, 1);
  matrix3DInit(expected);
  EXPECT_MATRIX_BITS(m, expected);
  // Angles whose entries the common case decides: mode 1's block, the
  // rest kept.
  for (const char* sequence : {"ZYX", "xzx"}) {
    Matrix3D reset;
    matrix3DEulerSet(reset, sequence, 10, 20, 30, 1);
    matrixSequence(m);
    matrix3DEulerSet(m, sequence, 10, 20, 30, 0);
    matrixSequence(expected);
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++) expected[j][i] = reset[j][i];
    EXPECT_MATRIX_BITS(m, expected) << sequence;
  }
}

// Set then get, within the float rounding of the block: Tait-Bryan angles
// in scipy's ranges away from gimbal lock come back within 2e-5 degrees
// (1.3 ulps of 180), and the angles of every sequence, locked or not, give
// the block back within 2^-22 per entry.
TEST(Rotation, EulerGetInvertsEulerSetForEverySequence) {
  // Both signs of a half turn, the lock angles 0, 90, -90 and 180, points half a degree from lock
  // and a tiny angle. With four values of c and 24 sequences this makes 15 * 15 * 4 * 24 = 21600
  // round trips.
  const float values[] = {-180, -179.5f, -135,  -90, -45.25f, -1e-3f, 0,  0.5f,
                          30,   60,      89.5f, 90,  120,     170,    180};
  for (const char* sequence : kSequences) {
    // Setting bit 0x20 turns an ASCII capital into its small letter, so the test for equal outer
    // axes treats both cases alike.
    const bool proper = (sequence[0] | 0x20) == (sequence[2] | 0x20);
    for (float a : values)
      for (float b : values)
        for (float c : {-150.0f, 0.0f, 45.0f, 180.0f}) {
          // The blocks are compared for every triple because they are unique where angles are not:
          // at lock, or with b outside its range, the getter may return other angles that describe
          // the same rotation.
          Matrix3D m, back;
          matrix3DEulerSet(m, sequence, a, b, c, 1);
          float angles[3];
          matrix3DEulerGet(m, sequence, angles);
          matrix3DEulerSet(back, sequence, angles[0], angles[1], angles[2], 1);
          EXPECT_LE(blockDifference(m, back), 0x1p-22) << sequence << " " << a << " " << b;
          // The middle angle comes back as given only strictly inside its range: 0 to 180 with
          // equal outer axes, -90 to 90 otherwise. So b = 120 is checked for XYX but not for XYZ,
          // and the ends are left out because they are gimbal lock.
          const bool inRange = proper ? b > 0 && b < 180 : b > -90 && b < 90;
          // Outer angles of 180 and -180 are the same turn, so the sign that comes back need not
          // be the one given; these triples have passed the block check already.
          if (!inRange || std::fabs(a) == 180 || std::fabs(c) == 180) continue;
          const float expected[3] = {a, b, c};
          for (int k = 0; k < 3; k++)
            EXPECT_NEAR(angles[k], expected[k], 2e-5)
                << sequence << " " << a << " " << b << " " << c << " angle " << k + 1;
        }
  }
}

// At lock the first and third axes fall on one line, so the block fixes only the sum or the
// difference of their angles. The getter puts all of it in the first angle and a positive zero in
// the third, and the tests below compare exactly, without a tolerance.
TEST(Rotation, EulerGetAtGimbalLockSetsTheThirdAngleToZero) {
  Matrix3D m;
  float angles[3];
  matrix3DEulerSet(m, "ZYX", 30, 90, 20, 1);
  matrix3DEulerGet(m, "ZYX", angles);
  EXPECT_EQ(angles[0], 10.0f);  // the turn about z and x in one: 30 - 20
  EXPECT_EQ(angles[1], 90.0f);
  EXPECT_FLOAT_BITS(angles[2], 0.0f);
  // Extrinsic zyx at 90 is Rx(20) Ry(90) Rz(30), which equals Ry(90) Rz(50): here the outer turns
  // add up, 30 + 20, where the intrinsic order subtracted them.
  matrix3DEulerSet(m, "zyx", 30, 90, 20, 1);
  matrix3DEulerGet(m, "zyx", angles);
  EXPECT_EQ(angles[0], 50.0f);
  EXPECT_EQ(angles[1], 90.0f);
  EXPECT_FLOAT_BITS(angles[2], 0.0f);
  // With equal outer axes lock lies at 0 and 180. A half turn about x reverses z, so the third
  // turn counts backwards: 30 - 20 = 10.
  matrix3DEulerSet(m, "ZXZ", 30, 180, 20, 1);
  matrix3DEulerGet(m, "ZXZ", angles);
  EXPECT_EQ(angles[0], 10.0f);
  EXPECT_EQ(angles[1], 180.0f);
  EXPECT_FLOAT_BITS(angles[2], 0.0f);
}

// The lock flag is the third angle's zero: set within 1e-7 radians of the
// lock, not a step of float beyond (the float below 90 degrees is 1.3e-7
// radians from it).
TEST(Rotation, EulerGetLockSaysWhenTheThirdAngleIsSetToZero) {
  struct Second {
    float tait, proper;
    bool locked;
  };
  const float below90 = std::nextafter(90.0f, 0.0f), below180 = std::nextafter(180.0f, 0.0f);
  const Second seconds[] = {{90, 0, true},
                            {-90, 180, true},
                            {90, 3e-6f, true},
                            {below90, 1e-5f, false},
                            {-below90, below180, false},
                            {89.9f, 0.1f, false},
                            {30, 60, false}};
  for (const char* sequence : kSequences) {
    const bool proper = (sequence[0] | 0x20) == (sequence[2] | 0x20);
    for (const Second& second : seconds) {
      const float b = proper ? second.proper : second.tait;
      Matrix3D m;
      matrix3DEulerSet(m, sequence, 30, b, 20, 1);
      float angles[3], plain[3];
      int locked = -1;
      ASSERT_EQ(matrix3DEulerGetLockChecked(m, sequence, angles, &locked, nullptr, 0), 0);
      EXPECT_EQ(locked, second.locked ? 1 : 0) << sequence << " " << b;
      if (second.locked) {
        EXPECT_FLOAT_BITS(angles[2], 0.0f) << sequence << " " << b;
      }
      matrix3DEulerGet(m, sequence, plain);
      for (int k = 0; k < 3; k++) EXPECT_FLOAT_BITS(angles[k], plain[k]) << sequence << " " << b;
      ASSERT_EQ(matrix3DEulerGetLockChecked(m, sequence, angles, nullptr, nullptr, 0), 0);
    }
  }
  // Just inside and just outside the lock, on the cosine of the second angle.
  for (float cosine : {0.9e-7f, 1.1e-7f}) {
    const int rows[3][3] = {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}};  // y by 90 degrees
    Matrix3D m;
    blockOf(m, rows);
    m[0][0] = cosine;  // R(0, 0) and R(2, 2)
    m[2][2] = cosine;
    float angles[3];
    int locked = -1;
    ASSERT_EQ(matrix3DEulerGetLockChecked(m, "XYZ", angles, &locked, nullptr, 0), 0);
    EXPECT_EQ(locked, cosine < 1e-7f ? 1 : 0) << cosine;
  }
}

TEST(Rotation, EulerGetLockRefusesAsEulerGetDoesAndKeepsTheFlag) {
  Matrix3D m;
  matrix3DInit(m);
  float angles[3] = {1, 2, 3};
  int locked = 7;
  char message[256], plain[256];
  EXPECT_EQ(matrix3DEulerGetLockChecked(m, "XXY", angles, &locked, message, sizeof message), 1);
  EXPECT_EQ(matrix3DEulerGetChecked(m, "XXY", angles, plain, sizeof plain), 1);
  EXPECT_STREQ(message, plain);
  EXPECT_EQ(locked, 7);
  EXPECT_EQ(angles[0], 1.0f);
  // The warning is one line of text the bindings print as it is.
  const char* warning = matrix3DGimbalLockWarning();
  ASSERT_NE(warning, nullptr);
  EXPECT_NE(std::strstr(warning, "Gimbal lock"), nullptr);
  EXPECT_EQ(std::strchr(warning, '\n'), nullptr);
}

// +180 and -180 are the same turn: the blocks are the same bits, and the
// angles of a half turn come back as +180, never -180, in every sequence.
TEST(Rotation, HalfTurnsAreOneRotationAndComeBackAsPlus180) {
  const float triples[][3] = {{180, 0, 0},    {-180, 0, 0},     {0, 0, 180},     {0, 0, -180},
                              {180, 30, 180}, {-180, 30, -180}, {180, 45, -180}, {90, 30, -180},
                              {0, 180, 0},    {-180, 0, 180},   {30, 0, -180},   {-180, 90, 0},
                              {-180, -90, 0}, {180, 180, 0},    {-180, 120, 90}};
  for (const char* sequence : kSequences) {
    for (const auto& t : triples) {
      Matrix3D m, flipped, back;
      matrix3DEulerSet(m, sequence, t[0], t[1], t[2], 1);
      const float a1 = std::fabs(t[0]) == 180 ? -t[0] : t[0];
      const float a3 = std::fabs(t[2]) == 180 ? -t[2] : t[2];
      matrix3DEulerSet(flipped, sequence, a1, t[1], a3, 1);
      EXPECT_MATRIX_BITS(flipped, m);
      float angles[3];
      matrix3DEulerGet(m, sequence, angles);
      for (int k : {0, 2}) {
        EXPECT_GT(angles[k], -180.0f) << sequence << " " << t[0] << " " << t[1] << " " << t[2];
        EXPECT_LE(angles[k], 180.0f);
      }
      matrix3DEulerSet(back, sequence, angles[0], angles[1], angles[2], 1);
      EXPECT_LE(blockDifference(m, back), 0x1p-22) << sequence;
    }
  }
  // About any axis; the quaternion is w = +0 with its first non-zero
  // component positive.
  for (const auto& axis : {std::array<float, 3>{1, 0, 0}, {0, -1, 0}, {1, -2, 3}, {0, -1, 1}}) {
    Matrix3D plus, minus;
    matrix3DRotationSet(plus, axis[0], axis[1], axis[2], 180, 1);
    matrix3DRotationSet(minus, axis[0], axis[1], axis[2], -180, 1);
    EXPECT_MATRIX_BITS(minus, plus);
    float q[4];
    matrix3DQuaternionGet(plus, q);
    EXPECT_FLOAT_BITS(q[0], 0.0f);
    const float* first = std::find_if(q + 1, q + 4, [](float v) { return v != 0; });
    ASSERT_NE(first, q + 4);
    EXPECT_GT(*first, 0.0f);
  }
}

// The rotation by |v| radians about v: |v| as documented, the block of the
// axis-angle call; the zero vector the identity; tiny vectors the first
// order turn I + [v]x.
TEST(Rotation, RotationVectorSetIsTheTurnByItsLengthAboutIt) {
  const float vectors[][3] = {{0.1f, 0.2f, 0.3f}, {-1, 2, -0.5f}, {0, 0, 1.5707964f},
                              {3.1415927f, 0, 0}, {4, -3, 12},    {1e30f, -1e30f, 2e30f},
                              {1e-38f, 0, 3e-39f}};
  for (const auto& v : vectors) {
    const double x = v[0], y = v[1], z = v[2];
    const float length = static_cast<float>(std::sqrt((x * x + y * y) + z * z));
    Matrix3D got, want;
    matrix3DInit(got);
    matrix3DTranslationSet(got, 5, -6, 7, 0);
    std::memcpy(want, got, sizeof want);
    matrix3DRotationVectorSet(got, v[0], v[1], v[2], 0);  // mode 0: the translation kept
    matrix3DRotationSetRadians(want, v[0], v[1], v[2], length, 0);
    EXPECT_MATRIX_BITS(got, want);
    matrix3DRotationVectorSetDegrees(got, v[0], v[1], v[2], 1);
    matrix3DRotationSet(want, v[0], v[1], v[2], length, 1);
    EXPECT_MATRIX_BITS(got, want);
  }
  Matrix3D identity;
  matrix3DInit(identity);
  for (float zero : {0.0f, -0.0f}) {
    Matrix3D m;
    matrixSequence(m);
    matrix3DRotationVectorSet(m, zero, 0, zero, 1);
    EXPECT_MATRIX_BITS(m, identity);
    matrix3DRotationVectorSetDegrees(m, 0, zero, 0, 1);
    EXPECT_MATRIX_BITS(m, identity);
    Matrix3D pose, want;
    matrix3DRotationSet(pose, 1, 2, 3, 40, 1);
    matrix3DTranslationSet(pose, 5, -6, 7, 0);
    matrix3DTranslationSet(want, 5, -6, 7, 1);
    matrix3DRotationVectorSet(pose, zero, zero, 0, 0);  // mode 0: the translation kept
    EXPECT_MATRIX_BITS(pose, want);
  }
  for (float tiny : {1e-30f, -3e-30f, 1e-45f}) {
    Matrix3D m;
    matrix3DRotationVectorSet(m, tiny, 2 * tiny, -tiny, 1);
    const double v[3] = {tiny, 2.0 * tiny, -tiny};
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(entry(m, i, i), 1.0) << tiny;
      const int j = (i + 1) % 3, k = (i + 2) % 3;  // R(j, i) = v_k, R(i, j) = -v_k
      EXPECT_NEAR(entry(m, j, i), v[k], std::fabs(v[k]) * 0x1p-22 + 0x1p-149) << tiny;
      EXPECT_NEAR(entry(m, i, j), -v[k], std::fabs(v[k]) * 0x1p-22 + 0x1p-149) << tiny;
    }
  }
}

// Unit quaternions, set then got: within 2^-23 of the input (to its sign).
TEST(Rotation, QuaternionGetInvertsQuaternionSetNearZeroAndHalfTurns) {
  // Inputs with w large, tiny or zero, and with different components dominating. They need not
  // have unit length: (3, -4, 0, 12) has length 13, so 3/13, -4/13, 0 and 12/13 are expected back.
  const float cases[][4] = {{1, 0, 0, 0},
                            {0, 1, 0, 0},
                            {0, 0, -1, 0},
                            {1e-4f, 1, 2, -2},
                            {1e-7f, 0, 0, 1},
                            {1, 1e-6f, 0, 0},
                            {0.5f, 0.5f, 0.5f, 0.5f},
                            {-0.3f, 0.2f, 0.9f, 0.1f},
                            {0.01f, -0.6f, 0.8f, 0},
                            {3, -4, 0, 12}};
  for (const auto& c : cases) {
    double n = 0;
    for (float v : c) n += static_cast<double>(v) * v;
    n = std::sqrt(n);
    // q and -q are the same rotation, and the getter returns the one with w >= 0, so the expected
    // values flip for a negative w. When w is 0 the sum of the other three gives the sign; that
    // works because the cases with w = 0 have a single nonzero component, as in (0, 0, -1, 0),
    // which comes back as (0, 0, 1, 0).
    const double sign = c[0] < 0 || (c[0] == 0 && c[1] + c[2] + c[3] < 0) ? -1 : 1;
    Matrix3D m;
    matrix3DQuaternionSet(m, c[0], c[1], c[2], c[3], 1);
    float q[4];
    matrix3DQuaternionGet(m, q);
    EXPECT_GE(q[0], 0.0f);
    for (int k = 0; k < 4; k++)
      EXPECT_NEAR(q[k], sign * c[k] / n, 0x1p-23)
          << c[0] << " " << c[1] << " " << c[2] << " " << c[3] << " component " << k;
  }
}

// With w = 0 both signs are equally valid, so the rule is that the first nonzero component is
// positive: the axis (0, -1, 1) comes back as (0, 0.707, -0.707). The bit checks also demand that
// w and x are +0.
TEST(Rotation, QuaternionGetOfAHalfTurnHasAPositiveFirstComponent) {
  Matrix3D m;
  float q[4];
  matrix3DRotationSet(m, 0, -1, 1, 180, 1);
  matrix3DQuaternionGet(m, q);
  EXPECT_FLOAT_BITS(q[0], 0.0f);
  EXPECT_FLOAT_BITS(q[1], 0.0f);
  EXPECT_EQ(q[2], 0.70710677f);
  EXPECT_EQ(q[3], -0.70710677f);
}

TEST(Interpolate, EndsAreTheRoundTripAndTheMiddleIsHalfTheTurn) {
  Matrix3D a, b, out, expected;
  matrix3DRotationSet(a, 1, 2, 3, 40, 1);
  // The -0 tests the end t = 0: a plain -0 + 0 * 4 would give +0 and fail the bit comparison.
  matrix3DTranslationSet(a, -0.0f, 1, 2, 0);
  matrix3DEulerSet(b, "XYZ", -100, 20, 170, 1);
  matrix3DTranslationSet(b, 4, 5, -6, 0);
  for (float t : {0.0f, 1.0f}) {
    Matrix3D& end = t == 0 ? a : b;
    // Even at the ends the block passes through a quaternion, so the bits must equal those of get
    // followed by set, not those of the input. The input itself is only matched within 2^-22,
    // checked last.
    float q[4];
    matrix3DQuaternionGet(end, q);
    matrix3DQuaternionSet(expected, q[0], q[1], q[2], q[3], 1);
    matrix3DTranslationSet(expected, end[3][0], end[3][1], end[3][2], 0);
    matrix3DInterpolate(out, a, b, t);
    EXPECT_MATRIX_BITS(out, expected) << "t = " << t;
    EXPECT_LE(blockDifference(out, end), 0x1p-22);
  }
  // Half of a turn of 100 degrees about z (shortest arc) and halfway shifts.
  matrix3DRotationSet(a, 0, 0, 1, -10, 1);
  // Setting a with mode 1 also cleared its old shift, so halfway to (2, -4, 8) is exactly (1, -2,
  // 4). The angle is halfway from -10 to 90, which is 40.
  matrix3DRotationSet(b, 0, 0, 1, 90, 1);
  matrix3DTranslationSet(b, 2, -4, 8, 0);
  matrix3DInterpolate(b, a, b, 0.5f);  // out may be an input
  matrix3DRotationSet(expected, 0, 0, 1, 40, 1);
  matrix3DTranslationSet(expected, 1, -2, 4, 0);
  EXPECT_LE(blockDifference(b, expected), 0x1p-23);
  EXPECT_EQ(b[3][0], 1.0f);
  EXPECT_EQ(b[3][1], -2.0f);
  EXPECT_EQ(b[3][2], 4.0f);
  // 350 degrees apart one way is 10 the other: the middle is -5 about z.
  matrix3DRotationSet(a, 0, 0, 1, 175, 1);
  matrix3DRotationSet(b, 0, 0, 1, -175, 1);
  matrix3DInterpolate(out, a, b, 0.5f);
  // From 175 the short way to -175 passes through 180, and the long way through 0 would give the
  // identity block instead. The quaternions with w >= 0 of these two turns have a negative dot
  // product, cos 175 degrees, so this pair exercises the choice of sign.
  matrix3DRotationSet(expected, 0, 0, 1, 180, 1);
  EXPECT_LE(blockDifference(out, expected), 0x1p-23);
}

TEST(Orthonormalize, GivesTheNearestRotationAndKeepsTheTranslation) {
  Matrix3D r, m;
  matrix3DEulerSet(r, "ZYX", 33, -61, 147, 1);
  matrix3DTranslationSet(r, 7, 8, 9, 0);
  // Drifted: a small symmetric stretch (its nearest rotation is r) ...
  matrix3DCopy(m, r);
  for (int c = 0; c < 3; c++)
    for (int k = 0; k < 3; k++) m[c][k] = r[c][k] * (1 + 1e-3f * (k + 1));
  // k is the row, so the loop multiplied r from the left by diag(1.001, 1.002, 1.003). A positive
  // symmetric matrix times a rotation has that rotation as its nearest one, which is why r itself
  // is the expected answer.
  matrix3DOrthonormalize(m);
  EXPECT_LE(blockDifference(m, r), 0x1p-22);
  EXPECT_LE(orthonormalDistance(m), 0x1p-22);
  EXPECT_EQ(m[3][0], 7.0f);
  EXPECT_EQ(m[3][2], 9.0f);
  EXPECT_EQ(m[2][3], 0.0f);
  // ... and a scale of a thousand and a stretch by ten along one axis.
  for (int c = 0; c < 3; c++)
    for (int k = 0; k < 3; k++) m[c][k] = 1000 * r[c][k] * (k == 1 ? 10 : 1);
  // Now the factor is diag(1000, 10000, 1000), still positive and symmetric, so r is still the
  // answer although the input is far from a rotation.
  matrix3DOrthonormalize(m);
  EXPECT_LE(blockDifference(m, r), 0x1p-22);
  // A rotation stays (within an ulp).
  matrix3DCopy(m, r);
  matrix3DOrthonormalize(m);
  EXPECT_LE(blockDifference(m, r), 0x1p-24);
}

// The weights 1 - t and t cancel when t is large: a transform interpolated
// with itself is itself for every finite t, and a far extrapolation between
// two stays a finite rotation.
TEST(Interpolate, WithItselfGivesItBackForEveryFiniteT) {
  Matrix3D a, out;
  matrix3DRotationSet(a, 1, 2, 3, 40, 1);
  matrix3DTranslationSet(a, 1, -0.0f, 3e30f, 0);
  for (float t : {0.5f, 2.0f, -3.0f, 1e17f, 0x1p53f, -1e30f, FLT_MAX, -FLT_MAX, 1e-45f}) {
    matrix3DInterpolate(out, a, a, t);
    EXPECT_MATRIX_BITS(out, a) << "t = " << t;
  }
  Matrix3D b;
  matrix3DRotationSet(b, 1, 2, 3, 40.001f, 1);  // close enough for the linear weights
  matrix3DTranslationSet(b, 2, 0, 3e30f, 0);
  Matrix3D c;
  matrix3DEulerSet(c, "XYZ", -100, 20, 170, 1);
  for (Matrix3D* other : {&b, &c}) {
    for (float t : {1e17f, -1e30f, FLT_MAX}) {
      matrix3DInterpolate(out, a, *other, t);
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) EXPECT_TRUE(std::isfinite(out[i][j])) << "t = " << t;
      EXPECT_LE(orthonormalDistance(out), 0x1p-21) << "t = " << t;
    }
  }
}

// Blocks with no nearest rotation that their floats define: singular ones
// whose determinant in double is rounding noise, and ones too ill-conditioned
// for single precision. Refused, the matrix kept; never a NaN block.
TEST(Orthonormalize, RefusesNumericallySingularBlocks) {
  const float rows[][3][3] = {
      {{0.3f, 0.7f, 1.3f}, {0.6f, 1.4f, 2.6f}, {0.5f, 0.1f, 0.2f}},  // row 2 = 2 row 1
      {{-1e30f, 0, 1e16f}, {1e-20f, 1, 1}, {0, 360, 360}},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1e-8f}},
  };
  for (const auto& block : rows) {
    Matrix3D m, before;
    matrix3DInit(m);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) m[j][i] = block[i][j];
    matrix3DTranslationSet(m, 1, 2, 3, 0);
    matrix3DCopy(before, m);
    char message[160] = "untouched";
    EXPECT_EQ(matrix3DOrthonormalizeChecked(m, message, sizeof message), 1);
    EXPECT_STREQ(message,
                 "Rotation block is singular to single precision (condition number 2^24 or "
                 "more): in matrix3DOrthonormalize");
    EXPECT_MATRIX_BITS(m, before);
    M3D_EXPECT_EXIT(matrix3DOrthonormalize(m), ::testing::ExitedWithCode(1),
                    "^Rotation block is singular to single precision .*\n$");
  }
  // Random blocks with one row an exact multiple of another: each refused,
  // or (where the multiple rounds) a rotation, never NaN.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> entry(-1, 1), scale(-2, 2), factor(0.5f, 4);
  int refused = 0;
  for (int n = 0; n < 2000; n++) {
    Matrix3D m;
    matrix3DInit(m);
    const float magnitude = std::pow(10.0f, scale(random));
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) m[j][i] = magnitude * entry(random);
    const float k = factor(random);
    for (int j = 0; j < 3; j++) m[j][1] = k * m[j][0];
    char message[160];
    if (matrix3DOrthonormalizeChecked(m, message, sizeof message) != 0) {
      refused++;
      continue;
    }
    EXPECT_LE(orthonormalDistance(m), 0x1p-21) << "block " << n;
  }
  EXPECT_GT(refused, 1900);
  // The checked form gives the exiting form's result where it accepts.
  Matrix3D drifted, expected;
  matrix3DEulerSet(drifted, "ZYX", 33, -61, 147, 1);
  drifted[1][2] *= 1.001f;
  matrix3DCopy(expected, drifted);
  matrix3DOrthonormalize(expected);
  EXPECT_EQ(matrix3DOrthonormalizeChecked(drifted, nullptr, 0), 0);
  EXPECT_MATRIX_BITS(drifted, expected);
}

// Which NaN operand survives is the compiler's choice and the processor's:
// every NaN result is the one quiet NaN instead.
TEST(Rotation, NaNResultsAreTheQuietNaN) {
  const float nanPayload = floatFromBits(0xffc01234u);
  Matrix3D m, expected;
  matrix3DRotationSet(m, 1, 2, 3, nanPayload, 1);
  matrix3DInit(expected);
  for (int c = 0; c < 3; c++)
    for (int r = 0; r < 3; r++) expected[c][r] = floatFromBits(0x7fc00000u);
  EXPECT_MATRIX_BITS(m, expected);
  matrix3DEulerSet(m, "zxz", 1, kInf, 2, 1);
  EXPECT_MATRIX_BITS(m, expected);
  m[1][2] = nanPayload;
  float q[4], angles[3];
  matrix3DQuaternionGet(m, q);
  matrix3DEulerGet(m, "XYZ", angles);
  for (float v : q) EXPECT_FLOAT_BITS(v, floatFromBits(0x7fc00000u));
  for (float v : angles) EXPECT_FLOAT_BITS(v, floatFromBits(0x7fc00000u));
  int locked = -1;  // a NaN block is no gimbal lock
  ASSERT_EQ(matrix3DEulerGetLockChecked(m, "zyz", angles, &locked, nullptr, 0), 0);
  EXPECT_EQ(locked, 0);
  for (float v : angles) EXPECT_FLOAT_BITS(v, floatFromBits(0x7fc00000u));
  Matrix3D a;
  matrix3DInit(a);
  matrix3DInterpolate(m, a, a, nanPayload);
  for (int k = 0; k < 3; k++) expected[3][k] = floatFromBits(0x7fc00000u);  // the shift too
  EXPECT_MATRIX_BITS(m, expected);
}

TEST(RotationDeathTest, MistakesEndTheProcessWithOneLine) {
  Matrix3D m;
  float angles[3];
  const int dependent[3][3] = {{1, 0, 0}, {2, 0, 0}, {0, 0, 1}};
  blockOf(m, dependent);
  M3D_EXPECT_EXIT(matrix3DOrthonormalize(m), ::testing::ExitedWithCode(1),
                  "^Rotation block .*: in matrix3DOrthonormalize\n$");
  M3D_EXPECT_EXIT(matrix3DRotationSet(m, 0, 0, 0, 30, 1), ::testing::ExitedWithCode(1),
                  "^Axis \\(0, 0, 0\\) is zero or not finite: in matrix3DRotationSet\n$");
  M3D_EXPECT_EXIT(matrix3DRotationSetRadians(m, kNaN, 0, 1, 1, 1), ::testing::ExitedWithCode(1),
                  "not finite: in matrix3DRotationSetRadians");
  M3D_EXPECT_EXIT(matrix3DRotationSet(m, 1, kInf, 0, 30, 1), ::testing::ExitedWithCode(1),
                  "not finite");
  M3D_EXPECT_EXIT(matrix3DQuaternionSet(m, 0, 0, -0.0f, 0, 1), ::testing::ExitedWithCode(1),
                  "is zero or not finite: in matrix3DQuaternionSet");
  M3D_EXPECT_EXIT(matrix3DQuaternionSet(m, 1, 0, kInf, 0, 1), ::testing::ExitedWithCode(1),
                  "is zero or not finite: in matrix3DQuaternionSet");
  for (const char* bad : {"XYZW", "XY", "", "XXY", "ZYY", "xYz", "Xyz", "abc", "X Z", "xyw"}) {
    M3D_EXPECT_EXIT(matrix3DEulerSet(m, bad, 0, 0, 0, 1), ::testing::ExitedWithCode(1),
                    "is not three axes of x, y, z .*: in matrix3DEulerSet\n$")
        << bad;
    M3D_EXPECT_EXIT(matrix3DEulerGet(m, bad, angles), ::testing::ExitedWithCode(1),
                    "in matrix3DEulerGet")
        << bad;
  }
  M3D_EXPECT_EXIT(matrix3DEulerSet(m, nullptr, 0, 0, 0, 1), ::testing::ExitedWithCode(1),
                  "\"\\(null\\)\" is not three axes");
  matrix3DInit(m);
  m[0][0] = -1;  // a reflection
  M3D_EXPECT_EXIT(matrix3DOrthonormalize(m), ::testing::ExitedWithCode(1),
                  "^Rotation block has a determinant that is not positive: in "
                  "matrix3DOrthonormalize\n$");
  m[0][0] = 0;  // singular
  M3D_EXPECT_EXIT(matrix3DOrthonormalize(m), ::testing::ExitedWithCode(1), "not positive");
  m[0][0] = kNaN;
  M3D_EXPECT_EXIT(matrix3DOrthonormalize(m), ::testing::ExitedWithCode(1),
                  "^Rotation block is not finite: in matrix3DOrthonormalize\n$");
}

// The builders, their inverses, interpolation and orthonormalisation in a
// caller's rounding mode: the bits of rounding to nearest, the slow paths
// included (exact entries, huge angles, the quaternion's exact path), and
// the caller's mode given back. The inputs are made before a mode is set.
TEST(Rotation, GivesTheSameBitsInAnyFloatingPointMode) {
  struct Input {
    float axis[3], angle, q[4];
    float radians, second, third;  // made here, in rounding to nearest
  };
  std::vector<Input> inputs = {{{1, 1, 1}, 120, {1, 1, 1, 1}, 0, 0, 0},
                               {{0, 0, 1}, 90, {1, 0, 0, 1}, 0, 0, 0},
                               {{1, 1, 0}, -180, {0.5f, 0.5f, 0.5f, 0.5f}, 0, 0, 0},
                               {{3e-39f, 1, 0}, 1e30f, {1e-40f, 0, 0, 0}, 0, 0, 0},
                               {{-2, 5, 0.125f}, -135, {FLT_MAX, 0, FLT_MAX, 0}, 0, 0, 0}};
  std::mt19937 random(34);
  std::uniform_real_distribution<float> unit(-1, 1);
  for (int n = 0; n < 40; n++) {
    inputs.push_back({{unit(random), unit(random), unit(random)},
                      400 * unit(random),
                      {unit(random), unit(random), unit(random), unit(random)},
                      0,
                      0,
                      0});
  }
  // Half of the random quaternions of unit length, as the common case
  // takes them.
  for (size_t i = inputs.size() - 20; i < inputs.size(); i++) {
    float* q = inputs[i].q;
    const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (int c = 0; c < 4; c++) q[c] /= length;
  }
  for (Input& in : inputs) {
    in.radians = in.angle / 57.0f, in.second = in.axis[0] * 90, in.third = in.q[1] * 180;
  }
  const char* const kSequences[] = {"ZYX", "xyz", "ZXZ", "yzy"};
  auto results = [&] {
    std::vector<uint32_t> bits;
    const auto keep = [&bits](const Matrix3D m) {
      for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) bits.push_back(floatBits(m[c][r]));
    };
    for (const Input& in : inputs) {
      Matrix3D a, b, out;
      matrix3DRotationSet(a, in.axis[0], in.axis[1], in.axis[2], in.angle, 1);
      keep(a);
      matrix3DRotationSetRadians(b, in.axis[0], in.axis[1], in.axis[2], in.radians, 1);
      keep(b);
      matrix3DRotationVectorSet(out, in.axis[0], in.axis[1], in.axis[2], 1);
      keep(out);
      matrix3DQuaternionSet(out, in.q[0], in.q[1], in.q[2], in.q[3], 1);
      keep(out);
      float q[4];
      matrix3DQuaternionGet(out, q);
      for (float x : q) bits.push_back(floatBits(x));
      for (const char* sequence : kSequences) {
        matrix3DEulerSet(out, sequence, in.angle, in.second, in.third, 1);
        keep(out);
        float angles[3];
        int locked = -1;
        EXPECT_EQ(matrix3DEulerGetLockChecked(out, sequence, angles, &locked, nullptr, 0), 0);
        for (float x : angles) bits.push_back(floatBits(x));
        bits.push_back(static_cast<uint32_t>(locked));
      }
      matrix3DInterpolate(out, a, b, 0.3f);
      keep(out);
      a[0][1] *= 0.5f;  // exact in any mode: a block to be made a rotation again
      bits.push_back(static_cast<uint32_t>(matrix3DOrthonormalizeChecked(a, nullptr, 0)));
      keep(a);
    }
    return bits;
  };
  const std::vector<uint32_t> nearest = results();
  if (!inEachDirectedRoundingMode(results, [&](const std::vector<uint32_t>& got, int mode) {
        EXPECT_EQ(got, nearest) << "rounding mode " << mode;
      }))
    GTEST_SKIP() << "one rounding mode only (WebAssembly)";
}

}  // namespace
