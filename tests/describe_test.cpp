// The analysis behind `matrix3d describe`, called directly: rotations of
// known axis and angle come back as that axis and angle, and the verdict
// tells rigid transforms from reflections, scale, shear and bad numbers.
#include "cases.h"
#include "describe/record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "comma_locale.h"
#include "float_bits.h"
#include "rodrigues.h"
#include "streams.h"

namespace {

const double kPi = 3.14159265358979323846;

// cos and sin of a whole number of degrees, exact at the quarter turns.
void cosSinDegrees(double degrees, double* c, double* s) {
  const double quarters = degrees / 90;
  if (quarters == std::floor(quarters)) {
    const int q = static_cast<int>(std::fmod(quarters, 4) + 4) % 4;
    const double cs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    *c = cs[q][0];
    *s = cs[q][1];
    return;
  }
  *c = std::cos(degrees * kPi / 180);
  *s = std::sin(degrees * kPi / 180);
}

struct Vec {
  double x, y, z;
};
Vec unit(Vec v) {
  const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / n, v.y / n, v.z / n};
}

// m := the rotation by `degrees` about `axis` (Rodrigues' formula in double,
// then rounded to float), with translation t.
void rotationMatrix(Matrix3D m, Vec axis, double degrees, Vec t = {0, 0, 0}) {
  const Vec n = unit(axis);
  const double k[3] = {n.x, n.y, n.z};
  double c, s;
  cosSinDegrees(degrees, &c, &s);
  rodriguesRotation(m, k, c, s);
  matrix3DTranslationSet(m, static_cast<float>(t.x), static_cast<float>(t.y),
                         static_cast<float>(t.z), 0);
}

struct Rotation {
  const char* name;
  Vec axis;
  double degrees;  // in [0, 360)
};
void PrintTo(const Rotation& r, std::ostream* os) { *os << r.name; }

class DescribeRotation : public ::testing::TestWithParam<Rotation> {};

TEST_P(DescribeRotation, GivesBackItsAxisAndAngle) {
  const Rotation& r = GetParam();
  Matrix3D m;
  rotationMatrix(m, r.axis, r.degrees, {1.5, -2, 0.25});
  const TransformDescription d = describeTransform(m);
  EXPECT_EQ(d.verdict, Verdict::kRigid);
  ASSERT_TRUE(d.isRotation);
  EXPECT_LE(d.orthonormalDistance, 1e-6);
  EXPECT_NEAR(d.determinant, 1, 1e-6);
  EXPECT_EQ(d.translation[0], 1.5);
  EXPECT_EQ(d.translation[1], -2);
  EXPECT_EQ(d.translation[2], 0.25);

  // Reported as an angle in [0, 180]: beyond a half turn, the other way
  // about the opposite axis; at a half turn, about the axis whose first
  // non-zero component is positive.
  Vec axis = unit(r.axis);
  double degrees = r.degrees;
  if (degrees > 180) degrees = 360 - degrees;
  const double first = axis.x != 0 ? axis.x : axis.y != 0 ? axis.y : axis.z;
  if (r.degrees > 180 || (r.degrees == 180 && first < 0)) axis = {-axis.x, -axis.y, -axis.z};

  if (degrees == 0) {
    EXPECT_EQ(d.angleDegrees, 0);
    EXPECT_EQ(d.axis[0], 0);
    EXPECT_EQ(d.axis[1], 0);
    EXPECT_EQ(d.axis[2], 0);
  } else {
    // The float rounding of the matrix moves the angle by about 1e-7
    // radians; relative to the angle for tiny ones.
    EXPECT_NEAR(d.angleDegrees, degrees, 2e-5 * std::min(1.0, degrees));
    EXPECT_NEAR(d.axis[0], axis.x, 1e-6);
    EXPECT_NEAR(d.axis[1], axis.y, 1e-6);
    EXPECT_NEAR(d.axis[2], axis.z, 1e-6);
  }
  if (degrees == 180) {
    EXPECT_EQ(d.angleDegrees, 180);  // a symmetric matrix: exactly
  }

  const double half = degrees * kPi / 360;
  const double q[4] = {std::cos(half), axis.x * std::sin(half), axis.y * std::sin(half),
                       axis.z * std::sin(half)};
  for (int k = 0; k < 4; k++) EXPECT_NEAR(d.quaternion[k], q[k], 1e-6) << "component " << k;
  EXPECT_NEAR(d.quaternion[0] * d.quaternion[0] + d.quaternion[1] * d.quaternion[1] +
                  d.quaternion[2] * d.quaternion[2] + d.quaternion[3] * d.quaternion[3],
              1, 1e-15);
}

const Vec kX = {1, 0, 0}, kY = {0, 1, 0}, kZ = {0, 0, 1}, kSkew = {1, 2, 3};

INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeRotation,
    ::testing::Values(Rotation{"none", kZ, 0},
                      // cos(1e-4 degrees) rounds to 1 in float: the angle is in
                      // the off-diagonal entries only.
                      Rotation{"tiny_x", kX, 1e-4}, Rotation{"tiny_y", kY, 1e-4},
                      Rotation{"tiny_z", kZ, 1e-4}, Rotation{"tiny_skew", kSkew, 1e-4},
                      Rotation{"quarter_x", kX, 90}, Rotation{"quarter_y", kY, 90},
                      Rotation{"quarter_z", kZ, 90}, Rotation{"quarter_skew", kSkew, 90},
                      Rotation{"skew_30", {-2, 1, 0.5}, 30}, Rotation{"skew_135", kSkew, 135},
                      // Near a half turn the cosine carries no digits of the
                      // angle; the sine and the axis from the diagonal do.
                      Rotation{"near_half_x", kX, 179.9}, Rotation{"near_half_y", kY, 179.9},
                      Rotation{"near_half_z", kZ, 179.9}, Rotation{"near_half_skew", kSkew, 179.9},
                      Rotation{"half_x", kX, 180}, Rotation{"half_y", kY, 180},
                      Rotation{"half_z", kZ, 180}, Rotation{"half_skew", kSkew, 180},
                      Rotation{"half_negative_axis", {-1, 2, -3}, 180},
                      Rotation{"beyond_half", kZ, 270}, Rotation{"almost_full", kSkew, 359.9}),
    ByCaseName());

TEST(Describe, CyclicPermutationIsAThirdTurnAboutTheDiagonal) {
  // x -> y -> z -> x: exact in floats, 120 degrees about (1, 1, 1)/sqrt 3.
  Matrix3D m;
  matrix3DInit(m);
  m[0][0] = m[1][1] = m[2][2] = 0;
  m[0][1] = m[1][2] = m[2][0] = 1;  // A(1,0) = A(2,1) = A(0,2) = 1
  const TransformDescription d = describeTransform(m);
  ASSERT_TRUE(d.isRotation);
  EXPECT_NEAR(d.angleDegrees, 120, 1e-12);
  for (int k = 0; k < 3; k++) EXPECT_NEAR(d.axis[k], 1 / std::sqrt(3.0), 1e-15);
  for (int k = 0; k < 4; k++) EXPECT_NEAR(d.quaternion[k], 0.5, 1e-15);
}

TEST(Describe, RotationsWrittenToAFileStayRigid) {
  // A matrix file keeps six decimals: the tolerance must take that in.
  for (double degrees = 0.5; degrees < 360; degrees += 7.25) {
    const Vec axes[] = {kX, kSkew, {-0.3, 0.9, 0.1}, {1, 1, -1}};
    for (const Vec& axis : axes) {
      Matrix3D m, readBack;
      rotationMatrix(m, axis, degrees, {100, -7, 3});
      FILE* file = streamWith(writtenText(m));
      matrix3DFileRead(file, readBack);
      std::fclose(file);
      const TransformDescription d = describeTransform(readBack);
      EXPECT_EQ(d.verdict, Verdict::kRigid)
          << degrees << " degrees, distance " << d.orthonormalDistance;
      EXPECT_NEAR(d.angleDegrees, std::min(degrees, 360 - degrees), 1e-3) << degrees;
    }
  }
}

struct LinearPart {
  const char* name;
  float a[3][3];  // A(i, j), rows as in the file
  Verdict verdict;
  double determinant;
  double distance;  // max |A^T A - I|
};
void PrintTo(const LinearPart& p, std::ostream* os) { *os << p.name; }

class DescribeLinearPart : public ::testing::TestWithParam<LinearPart> {};

TEST_P(DescribeLinearPart, HasItsVerdict) {
  const LinearPart& p = GetParam();
  Matrix3D m;
  matrix3DTranslationSet(m, 4, 5, 6, 1);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) m[j][i] = p.a[i][j];
  const TransformDescription d = describeTransform(m);
  EXPECT_EQ(verdictText(d.verdict), std::string(verdictText(p.verdict)));
  EXPECT_NEAR(d.determinant, p.determinant, 1e-12);
  EXPECT_NEAR(d.orthonormalDistance, p.distance, 1e-12);
  EXPECT_EQ(d.isRotation, p.verdict == Verdict::kRigid);
}

const float kSlightlyLarge = 1 + 4e-6f;  // (1 + 4e-6)^2 - 1 is about 8e-6: within 1e-5
const float kTooLarge = 1 + 6e-6f;       // about 1.2e-5: beyond
double squareLess1(float s) { return static_cast<double>(s) * s - 1; }

INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeLinearPart,
    ::testing::Values(
        LinearPart{"identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Verdict::kRigid, 1, 0},
        LinearPart{
            "mirror_z", {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, Verdict::kRigidWithReflection, -1, 0},
        LinearPart{"point_reflection",
                   {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
                   Verdict::kRigidWithReflection,
                   -1,
                   0},
        LinearPart{
            "swap_x_y", {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, Verdict::kRigidWithReflection, -1, 0},
        LinearPart{"scale_2", {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}, Verdict::kNotRigid, 8, 3},
        LinearPart{
            "scale_x_half", {{0.5f, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Verdict::kNotRigid, 0.5, 0.75},
        LinearPart{"scale_within_tolerance",
                   {{kSlightlyLarge, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                   Verdict::kRigid,
                   kSlightlyLarge,
                   squareLess1(kSlightlyLarge)},
        LinearPart{"scale_beyond_tolerance",
                   {{kTooLarge, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                   Verdict::kNotRigid,
                   kTooLarge,
                   squareLess1(kTooLarge)},
        // Determinant 1, yet not a rotation: A^T A has 0.5 off the diagonal.
        LinearPart{"shear", {{1, 0.5f, 0}, {0, 1, 0}, {0, 0, 1}}, Verdict::kNotRigid, 1, 0.5},
        LinearPart{"zero", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, Verdict::kNotRigid, 0, 1}),
    ByCaseName());

TEST(Describe, InfiniteOrNaNNumbersAreNeverRigid) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Entry {
    int r, c;
    float value;
  };
  for (const Entry e : {Entry{3, 0, inf}, Entry{3, 2, -inf}, Entry{3, 1, nan}, Entry{0, 0, nan},
                        Entry{1, 2, inf}, Entry{2, 2, nan}}) {
    Matrix3D m;
    matrix3DInit(m);
    m[e.r][e.c] = e.value;
    const TransformDescription d = describeTransform(m);
    EXPECT_EQ(d.verdict, Verdict::kNotFinite) << e.r << ", " << e.c;
    // A rotation with an infinite shift is still reported as a rotation.
    EXPECT_EQ(d.isRotation, e.r == 3) << e.r << ", " << e.c;
  }
}

TEST(Describe, IgnoresTheFourthColumn) {
  Matrix3D m;
  matrix3DInit(m);
  m[0][3] = 5, m[1][3] = -1, m[3][3] = 7;  // not in a matrix file; not used
  EXPECT_EQ(describeTransform(m).verdict, Verdict::kRigid);
}

// The printed lines, for the cases whose numbers need care.
std::string printed(const Matrix3D m) {
  FILE* out = streamWith("");
  writeDescription(out, describeTransform(m));
  std::string text = streamContent(out);
  std::fclose(out);
  return text;
}

TEST(DescribeOutput, NumbersInTheirShortestForm) {
  Matrix3D m;
  matrix3DTranslationSet(m, 0.1f, -0.0f, 3e20f, 1);
  EXPECT_EQ(printed(m),
            "translation:    (0.1, -0, 3e+20)\n"
            "rotation:       no rotation\n"
            "quaternion:     w=1 x=0 y=0 z=0\n"
            "determinant:    1\n"
            "orthonormality: max |A^T A - I| = 0\n"
            "verdict:        rigid\n");
}

// Plain decimals from 1e-4 to below 1e15, an exponent outside; always the
// fewest digits that read back as the same float.
TEST(DescribeOutput, TranslationsWithoutAnExponentFrom1em4To1e15) {
  struct Case {
    float value;
    const char* text;
  };
  const float below1e15 = std::nextafter(1e15f, 0.0f);  // 1e15f is just below 1e15
  const float below1em4 = std::nextafter(1e-4f, 0.0f);
  for (const Case& c :
       {Case{10, "10"}, Case{1500000, "1500000"}, Case{-2.5f, "-2.5"}, Case{0.1f, "0.1"},
        Case{1e-4f, "0.0001"}, Case{-1.25e-4f, "-0.000125"}, Case{below1em4, "9.999999e-05"},
        Case{below1e15, "999999900000000"}, Case{1e15f, "1e+15"}, Case{16777216, "16777216"},
        Case{16777218, "16777218"}, Case{3.4028235e38f, "3.4028235e+38"}, Case{0.3f, "0.3"},
        Case{123456.79f, "123456.79"}, Case{1e14f, "100000000000000"}}) {
    Matrix3D m;
    matrix3DTranslationSet(m, c.value, 0, 0, 1);
    const std::string text = printed(m);
    const std::string first = text.substr(0, text.find('\n'));
    EXPECT_EQ(first, std::string("translation:    (") + c.text + ", 0, 0)") << c.value;
    EXPECT_EQ(std::strtof(c.text, nullptr), c.value) << c.text;  // reads back the same
  }
}

// "Reads back" as the matrix file reader reads: a double, then rounded to
// float. 7.038531e-26 is nearest to the first float, but through its double
// (a tie between the two) the reader makes it the second.
TEST(DescribeOutput, TranslationsReadBackThroughTheMatrixFileReader) {
  for (const uint32_t bits : {0x15ae43fdu, 0x15ae43feu, 0x95ae43fdu, 0x3dcccccdu, 0x00000001u}) {
    Matrix3D m, back;
    matrix3DTranslationSet(m, floatFromBits(bits), 0, 0, 1);
    const std::string text = printed(m);
    const size_t start = text.find('(') + 1;
    const std::string x = text.substr(start, text.find(',') - start);
    FILE* file = streamWith("1 0 0\n0 1 0\n0 0 1\n" + x + " 0 0\n");
    matrix3DFileRead(file, back);
    std::fclose(file);
    EXPECT_EQ(floatBits(back[3][0]), bits) << x;
  }
}

TEST(DescribeOutput, HalfTurnAboutASkewAxis) {
  Matrix3D m;
  rotationMatrix(m, {0, 3, -4}, 180);  // axis (0, 0.6, -0.8), reported as (0, 0.6, -0.8)
  const std::string text = printed(m);
  EXPECT_NE(text.find("rotation:       180 degrees about (0, 0.6, -0.8)\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("quaternion:     w=0 x=0 y=0.6 z=-0.8\n"), std::string::npos) << text;
}

TEST(DescribeOutput, NotARotation) {
  Matrix3D m;
  matrix3DInit(m);
  m[0][0] = m[1][1] = m[2][2] = 2;
  m[3][1] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(printed(m),
            "translation:    (0, nan, 0)\n"
            "rotation:       none (the linear part is not orthonormal with determinant +1)\n"
            "quaternion:     none\n"
            "determinant:    8\n"
            "orthonormality: max |A^T A - I| = 3\n"
            "verdict:        not rigid (infinite or NaN numbers): invert refuses it\n");
}

// Every number form of the text (plain and with an exponent, decimals,
// angles, significant digits) is written with a point, whatever the locale:
// the same text as in the C locale.
class DescribeInACommaLocale : public CommaLocale {};

TEST_F(DescribeInACommaLocale, PrintsTheTextOfTheCLocale) {
  Matrix3D turn, skewed;
  rotationMatrix(turn, {-2, 1, 0.5}, 33.3, {0.1, -2.5e-7, 3e20});
  matrix3DInit(skewed);
  skewed[0][0] = 1.5f, skewed[1][0] = 0.25f, skewed[2][2] = -0.75f;
  skewed[3][0] = 1234.5f, skewed[3][1] = std::numeric_limits<float>::infinity();
  std::vector<std::string> texts[2];
  for (std::vector<std::string>& t : texts) {
    for (const Matrix3D* m : {&turn, &skewed}) {
      TransformDescription d = describeTransform(*m);
      addEulerAngles(*m, "ZYX", &d);
      addEulerAngles(*m, "xzx", &d);
      FILE* out = streamWith("");
      writeDescription(out, d);
      t.push_back(streamContent(out));
      std::fclose(out);
    }
    std::setlocale(LC_ALL, "C");  // then the C locale's text
  }
  EXPECT_EQ(texts[0], texts[1]);
}

// The public text is the record's, Euler lines in the order named; a short
// buffer gets the text cut and the whole length; a sequence the library
// does not take is refused whole, with matrix3DEulerGet's line, nothing
// written, even where it holds what would separate a list.
TEST(DescribeChecked, WritesTheLinesOfTheRecord) {
  Matrix3D m;
  rotationMatrix(m, {1, 2, -3}, 71.25, {4, 0.5, -6});
  TransformDescription d = describeTransform(m);
  addEulerAngles(m, "ZYX", &d);
  addEulerAngles(m, "xzx", &d);
  FILE* stream = streamWith("");
  writeDescription(stream, d);
  const std::string want = streamContent(stream);
  std::fclose(stream);

  const char* const both[] = {"ZYX", "xzx"};
  char text[1024], message[MATRIX3D_MESSAGE_SIZE];
  size_t length = 0;
  ASSERT_EQ(
      matrix3DDescribeChecked(m, both, 2, text, sizeof text, &length, message, sizeof message), 0);
  EXPECT_EQ(std::string(text), want);
  EXPECT_EQ(length, want.size());
  EXPECT_STREQ(message, "");

  char cut[20];
  EXPECT_EQ(matrix3DDescribeChecked(m, both, 2, cut, sizeof cut, &length, nullptr, 0), 0);
  EXPECT_EQ(std::string(cut), want.substr(0, sizeof cut - 1));
  EXPECT_EQ(length, want.size());

  for (const char* refused : {"XX", "Z Y X", "ZYX,xzx", "", static_cast<const char*>(nullptr)}) {
    const char* const sequences[] = {"ZYX", refused};
    std::strcpy(text, "kept");
    EXPECT_EQ(matrix3DDescribeChecked(m, sequences, 2, text, sizeof text, &length, message,
                                      sizeof message),
              1);
    EXPECT_EQ(std::string(text), "");
    char why[MATRIX3D_MESSAGE_SIZE];
    float angles[3];
    EXPECT_EQ(matrix3DEulerGetChecked(m, refused, angles, why, sizeof why), 1);
    EXPECT_STREQ(message, why);
  }

  stream = streamWith("");
  matrix3DDescribe(stream, m, both, 2);
  EXPECT_EQ(streamContent(stream), want);
  std::fclose(stream);
}

}  // namespace
