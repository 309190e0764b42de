// matrix3DDrawSVGChecked called directly: what it refuses and how, the
// length protocol, the same bytes in any rounding mode and locale, the
// caption's words, the subsampled points and their box, and the views.
// (The SVG's contents are checked by parsing it: tests/draw/.)
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Matrix3D.h"
#include "comma_locale.h"
#include "support/rounding_modes.h"

namespace {

// Calls the SVG drawing function in-process and checks the text it returns, its length and its
// refusals. Small builders make poses, and draw() packs them into one array, asks for the length
// with no buffer, then draws into a buffer of that size. The tests search the resulting text with
// plain string helpers for caption lines, groups and path data, so they depend on the exact
// spelling of the SVG's tags and classes. Where a number in the caption needs a reference, it
// comes from matrix3DDescriptionGet on the same matrix.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// After a refusal message and length hold what the call left and svg is empty; after a success
// message is empty.
struct Drawn {
  int status;
  std::string svg, message;
  size_t length;
};

// Draws in two calls, as a caller who does not know the size would: the first measures, the second
// writes. A null options pointer is passed on as it is.
Drawn draw(const std::vector<const float*>& poses, const matrix3DDrawOptions* options) {
  std::vector<float> storage;
  for (const float* p : poses) storage.insert(storage.end(), p, p + 16);
  // A Matrix3D is 16 floats in a row, so poses copied end to end can be read as an array of them.
  // The pointer is good only while storage lives, that is, until this function returns.
  const Matrix3D* chain = reinterpret_cast<const Matrix3D*>(storage.data());
  Drawn d = {};
  // This text and the odd length below would show up in the results if a refusal left them
  // untouched.
  char message[MATRIX3D_MESSAGE_SIZE] = "not written";
  size_t length = 12345;
  d.status = matrix3DDrawSVGChecked(chain, poses.size(), options, nullptr, 0, &length, message,
                                    sizeof message);
  if (d.status != 0) {
    d.message = message;
    d.length = length;
    return d;
  }
  // One byte more than the length, for the terminating zero. The 'x' fill means that this zero has
  // to come from the library.
  std::vector<char> svg(length + 1, 'x');
  EXPECT_EQ(matrix3DDrawSVGChecked(chain, poses.size(), options, svg.data(), svg.size(), nullptr,
                                   nullptr, 0),
            0);
  d.svg.assign(svg.data());
  d.length = length;
  return d;
}

// A bare array cannot be returned or copied by assignment; wrapped in a struct it can.
struct Pose {
  Matrix3D m;
};

// The axis need not have length 1: callers pass (1, 2, 3).
Pose rotation(float ax, float ay, float az, float degrees, float tx, float ty, float tz) {
  Pose p;
  matrix3DRotationSet(p.m, ax, ay, az, degrees, 1);
  matrix3DTranslationSet(p.m, tx, ty, tz, 0);
  return p;
}

// A block given row by row, with a translation.
Pose block(std::initializer_list<float> rows, float tx = 0, float ty = 0, float tz = 0) {
  Pose p;
  // The loop sets only the 3x3 block, so the other elements must have their values before it.
  matrix3DInit(p.m);
  int n = 0;
  for (float v : rows) {
    // The first index is the column. The sixth value, n = 5, is row 1, column 2, and goes to
    // m[2][1]. At most nine values may be given, as a tenth would land outside the block.
    p.m[n % 3][n / 3] = v;  // A(row n / 3, column n % 3)
    n++;
  }
  matrix3DTranslationSet(p.m, tx, ty, tz, 0);
  return p;
}

// Points into the pose, which must outlive the use of the pointer.
const float* flat(const Pose& p) { return &p.m[0][0]; }

// The first line where two SVGs differ, or "" when they are the same.
std::string firstDifference(const std::string& a, const std::string& b) {
  // Callers compare the result with "", so a failure prints one line of each drawing and not two
  // whole SVGs.
  if (a == b) return "";
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) at++;
  const size_t start = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
  return a.substr(start, a.find('\n', at) - start) + "\n  against\n" +
         b.substr(start, b.find('\n', at) - start);
}

// The text of one element's attribute or one group: what follows `from`
// up to `to`, after the first `after`.
std::string between(const std::string& text, const std::string& from, const std::string& to,
                    size_t after = 0) {
  const size_t start = text.find(from, after);
  if (start == std::string::npos) return "";
  // The search starts behind `from`, so the two marks cannot overlap. If `to` is missing, end is
  // npos and substr gives the rest of the text.
  const size_t end = text.find(to, start + from.size());
  return text.substr(start + from.size(), end - start - from.size());
}

// The caption's lines, in order.
std::vector<std::string> captionLines(const std::string& svg) {
  std::vector<std::string> lines;
  // The group is taken up to the first "</g>", so this relies on the caption having no group
  // inside it.
  const std::string caption = between(svg, "<g class=\"caption\"", "</g>");
  // From each "<text", the first ">" ends the opening tag, so its attributes are dropped. Entities
  // stay as written: a degree sign comes out as "&#176;".
  for (size_t at = caption.find("<text"); at != std::string::npos;
       at = caption.find("<text", at + 1))
    lines.push_back(between(caption, ">", "</text>", at));
  return lines;
}

TEST(DrawSVG, RefusesWhatItCannotDrawWithItsLine) {
  const Pose good = rotation(0, 0, 1, 30, 1, 2, 3);
  // The huge block is finite itself. Only its product with the far point, 1e30 * 1e10 = 1e40,
  // passes the largest float.
  Pose nan = good, inf = good, huge = block({1e30f, 0, 0, 0, 1, 0, 0, 0, 1});
  nan.m[1][2] = kNaN;
  inf.m[3][0] = kInf;
  const float finite[6] = {0, 0, 0, 1, 2, 3};
  // The NaN is the fifth float, the y of the second point; messages count points and poses from 1.
  const float notFinite[6] = {0, 0, 0, 1, kNaN, 3};
  const float far[3] = {1e10f, 0, 0};
  struct Case {
    const char* name;
    std::vector<const float*> poses;
    double azimuth, elevation;
    const float* points;
    size_t pointCount;
    // A printf format that gets pointCount as its argument; a message without %zu ignores it.
    const char* message;
  };
  // An azimuth of 1e300 is finite as a double but not as a float, hence its own case. SIZE_MAX / 4
  // points of three floats overflow a size_t in bytes, and the array passed holds just two points,
  // so the refusal must come before it is read that far.
  const Case cases[] = {
      {"no pose", {}, 30, 20, nullptr, 0, "there is no pose to draw (count 0)"},
      {"a NaN in the second pose",
       {flat(good), flat(nan)},
       30,
       20,
       nullptr,
       0,
       "pose 2 holds an infinite or NaN number"},
      {"an infinite translation",
       {flat(inf)},
       30,
       20,
       nullptr,
       0,
       "pose 1 holds an infinite or NaN number"},
      {"a NaN point", {flat(good)}, 30, 20, notFinite, 2, "point 2 is not finite"},
      {"points null",
       {flat(good)},
       30,
       20,
       nullptr,
       3,
       "the points are a null array with a count of 3"},
      {"points overflow",
       {flat(huge)},
       30,
       20,
       far,
       1,
       "the points' image under the last pose is not finite (a corner of their bounding box "
       "overflows)"},
      {"more points than memory",
       {flat(good)},
       30,
       20,
       finite,
       SIZE_MAX / 4,
       "%zu points do not fit in memory"},
      {"an infinite azimuth",
       {flat(good)},
       INFINITY,
       20,
       finite,
       2,
       "the view's azimuth and elevation must be finite degrees (as floats)"},
      {"an azimuth beyond a float",
       {flat(good)},
       1e300,
       20,
       nullptr,
       0,
       "the view's azimuth and elevation must be finite degrees (as floats)"},
      {"a NaN elevation",
       {flat(good)},
       30,
       NAN,
       nullptr,
       0,
       "the view's azimuth and elevation must be finite degrees (as floats)"},
  };
  for (const Case& c : cases) {
    matrix3DDrawOptions options;
    matrix3DDrawOptionsInit(&options);
    options.azimuthDegrees = c.azimuth;
    options.elevationDegrees = c.elevation;
    options.points = c.points;
    options.pointCount = c.pointCount;
    std::vector<float> storage;
    for (const float* p : c.poses) storage.insert(storage.end(), p, p + 16);
    // Buffer and length start with other contents, so the checks below show that a refusal empties
    // the text and sets the length to 0.
    char svg[64] = "left as it was";
    char message[MATRIX3D_MESSAGE_SIZE];
    size_t length = 99;
    EXPECT_EQ(
        matrix3DDrawSVGChecked(reinterpret_cast<const Matrix3D*>(storage.data()), c.poses.size(),
                               &options, svg, sizeof svg, &length, message, sizeof message),
        1)
        << c.name;
    char expected[MATRIX3D_MESSAGE_SIZE];
    std::snprintf(expected, sizeof expected, c.message, c.pointCount);
    EXPECT_STREQ(message, expected) << c.name;
    EXPECT_STREQ(svg, "") << c.name;
    EXPECT_EQ(length, 0u) << c.name;
  }
  // A null array, and a null buffer that claims room.
  char message[MATRIX3D_MESSAGE_SIZE];
  EXPECT_EQ(
      matrix3DDrawSVGChecked(nullptr, 2, nullptr, nullptr, 0, nullptr, message, sizeof message), 1);
  EXPECT_STREQ(message, "the poses are a null array with a count of 2");
  // A null buffer is allowed with size 0, as draw() uses it to measure; with any other size it is
  // refused.
  EXPECT_EQ(
      matrix3DDrawSVGChecked(&good.m, 1, nullptr, nullptr, 10, nullptr, message, sizeof message),
      1);
  EXPECT_STREQ(message, "the SVG buffer is null with a size of 10");
  // The message is cut to its buffer.
  char shortMessage[5];
  // Five bytes hold four characters and the zero: "there is no pose..." becomes "ther".
  EXPECT_EQ(matrix3DDrawSVGChecked(&good.m, 0, nullptr, nullptr, 0, nullptr, shortMessage,
                                   sizeof shortMessage),
            1);
  EXPECT_STREQ(shortMessage, "ther");
}

TEST(DrawSVG, GivesTheWholeLengthAndCutsToTheBuffer) {
  const Pose pose = rotation(1, 2, 3, 40, 1.5f, 0.5f, 0.5f);
  const float points[9] = {0, 0, 0, 1, 1, 1, -1, 2, 0.5f};
  matrix3DDrawOptions options;
  matrix3DDrawOptionsInit(&options);
  options.points = points;
  options.pointCount = 3;
  const Drawn whole = draw({flat(pose)}, &options);
  ASSERT_EQ(whole.status, 0);
  // The length does not count the terminating zero.
  EXPECT_EQ(whole.svg.size(), whole.length);
  // The closing tag and its newline are 7 characters, so nothing may follow them.
  EXPECT_EQ(whole.svg.rfind("</svg>\n"), whole.length - 7);
  // Size 1 has room for the zero only and gives an empty text. Size whole.length loses the last
  // character, and one byte more holds everything.
  for (size_t size : {size_t{1}, size_t{2}, size_t{100}, whole.length, whole.length + 1}) {
    // The extra byte is a guard behind the size the library is told.
    std::vector<char> svg(size + 1, '#');
    size_t length = 0;
    ASSERT_EQ(matrix3DDrawSVGChecked(&pose.m, 1, &options, svg.data(), size, &length, nullptr, 0),
              0);
    // A cut text still reports the full length, so a caller can tell that it was cut and how much
    // room to make.
    EXPECT_EQ(length, whole.length) << size;
    EXPECT_EQ(std::string(svg.data()), whole.svg.substr(0, size - 1)) << size;
    EXPECT_EQ(svg[size], '#') << size;  // nothing past the buffer
  }
}

TEST(DrawSVG, GivesTheSameBytesInAnyFloatingPointMode) {
  // Awkward numbers, so that a rounding mode would show in the last digit.
  const Pose a = rotation(0.3f, -1.7f, 2.9f, 37.3f, 1.1f / 3, -2.0f / 7, 5.0f / 9);
  const Pose b =
      block({1.37f, 0.21f, 0, -0.33f, 0.91f, 0.12f, 0.05f, 0, -1.13f}, 0.7f, 0.1f, -0.3f);
  // det 0.125 + 2^-62, 0.125 to nearest: "0.12" in the caption, where
  // rounding up would make "0.13".
  const Pose tie = block({0.5f, 0x1p-30f, 0, -0x1p-32f, 0.5f, 0, 0, 0, 0.5f});
  // The points and poses are computed once, before the rounding mode changes, so a difference can
  // only arise in the drawing. 2500 points are also more than are drawn, which brings in the
  // subsampling.
  std::vector<float> points;
  for (int i = 0; i < 2500; i++)
    for (int k = 0; k < 3; k++) points.push_back(std::sin(0.37f * i + k) * (1 + k / 3.0f));
  matrix3DDrawOptions options;
  matrix3DDrawOptionsInit(&options);
  options.azimuthDegrees = 33.3;
  options.elevationDegrees = 17.7;
  options.points = points.data();
  options.pointCount = 2500;
  const Drawn nearest = draw({flat(a), flat(b), flat(tie)}, &options);
  ASSERT_EQ(nearest.status, 0);
  // Pins the reference itself, since comparing drawings alone would not show that the tie was
  // rounded as intended. The "<" excludes a longer number such as 0.125.
  EXPECT_NE(nearest.svg.find("det 0.12<"), std::string::npos);
  const auto again = [&] { return draw({flat(a), flat(b), flat(tie)}, &options); };
  // The helper's false result means that no other mode could be tried, which is a skip and not a
  // pass.
  if (!inEachDirectedRoundingMode(again, [&](const Drawn& other, int mode) {
        EXPECT_EQ(firstDifference(other.svg, nearest.svg), "") << mode;
      }))
    GTEST_SKIP() << "one rounding mode only (WebAssembly)";
}

class DrawSVGInACommaLocale : public CommaLocale {};

TEST_F(DrawSVGInACommaLocale, WritesTheBytesOfTheCLocale) {
  const Pose pose = rotation(1, 2, 3, 40.25f, 1.5f, -0.5f, 0.25f);
  // Drawn before the switch to the C locale on the next line; the order matters, or both drawings
  // would use the same locale.
  const std::string comma = draw({flat(pose)}, nullptr).svg;
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(draw({flat(pose)}, nullptr).svg, comma);
  // Two equal drawings could both hold a comma, so the decimal point is checked as well.
  EXPECT_NE(comma.find("rotation 40.25&#176; about"), std::string::npos) << comma;
}

// Each block's caption: the rotation or the block's words, the translation,
// and the determinant of a block that is not a rotation.
TEST(DrawSVG, CaptionsSayWhatDescribeSays) {
  struct Case {
    const char* name;
    Pose pose;
    const char* caption;
  };
  // The shear keeps det 1 and is still named, and the singular block counts as scaled, with det 0.
  // The two rotations, the identity among them, have no det.
  const Case cases[] = {
      {"identity", block({1, 0, 0, 0, 1, 0, 0, 0, 1}), "no rotation, translation (0, 0, 0)"},
      {"quarter turn", rotation(0, 0, 1, 90, 2, 0, 1),
       "rotation 90&#176; about (0, 0, 1), translation (2, 0, 1)"},
      {"uniform scale", block({2, 0, 0, 0, 2, 0, 0, 0, 2}, 0.5f),
       "scaled, translation (0.5, 0, 0), det 8"},
      {"shear alone", block({1, 0.5f, 0, 0, 1, 0, 0, 0, 1}),
       "sheared, translation (0, 0, 0), det 1"},
      {"scale and shear", block({2, 1, 0, 0, 1, 0, 0, 0, 1}),
       "scaled, sheared, translation (0, 0, 0), det 2"},
      {"mirror", block({1, 0, 0, 0, 1, 0, 0, 0, -1}, 0, 0, 1),
       "mirrored, translation (0, 0, 1), det -1"},
      {"mirror and scale", block({-3, 0, 0, 0, 1, 0, 0, 0, 1}),
       "scaled, mirrored, translation (0, 0, 0), det -3"},
      {"singular", block({1, 0, 0, 0, 0, 0, 0, 0, 1}), "scaled, translation (0, 0, 0), det 0"},
  };
  for (const Case& c : cases) {
    const Drawn d = draw({flat(c.pose)}, nullptr);
    ASSERT_EQ(d.status, 0) << c.name;
    const std::vector<std::string> lines = captionLines(d.svg);
    // A single pose makes one line, without the "pose 1: " that a chain puts in front.
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0], c.caption) << c.name;
  }
  // The largest numbers whole, digit for digit: a determinant of 1e114.
  const Pose huge = block({1e38f, 0, 0, 0, 1e38f, 0, 0, 0, -1e38f}, 3e38f);
  // The determinant is about -1e114: too large for a float, but within a double.
  const std::string hugeLine = captionLines(draw({flat(huge)}, nullptr).svg)[0];
  const size_t det = hugeLine.find(", det ");
  ASSERT_NE(det, std::string::npos) << hugeLine;
  EXPECT_EQ(hugeLine.substr(0, 21), "scaled, mirrored, tra");
  Matrix3D hugeCopy;
  std::memcpy(hugeCopy, huge.m, sizeof hugeCopy);
  matrix3DDescription hugeDescribed;
  matrix3DDescriptionGet(hugeCopy, &hugeDescribed);
  // 1e38 is rounded when stored as a float, so the product is only near -1e114 and the bound is
  // loose.
  EXPECT_LT(hugeDescribed.determinant, -1e113);
  // Reading the printed digits back must give the very same double, which fails if the caption
  // rounds or shortens the number. The 6 skips ", det ".
  EXPECT_EQ(std::strtod(hugeLine.c_str() + det + 6, nullptr), hugeDescribed.determinant)
      << hugeLine;
  // This caption has no axis, so its first parenthesis opens the translation.
  EXPECT_EQ(std::strtod(hugeLine.c_str() + hugeLine.find('(') + 1, nullptr), 3e38f);

  // The axis and angle are describe's, to two decimals.
  const Pose turned = rotation(1, 2, 3, 40, -1, 0, 0);
  matrix3DDescription described;
  Matrix3D copy;
  std::memcpy(copy, turned.m, sizeof copy);
  matrix3DDescriptionGet(copy, &described);
  const std::string line = captionLines(draw({flat(turned)}, nullptr).svg)[0];
  double angle, axis[3], shift[3];
  // Seven conversions mean that the fixed words between the numbers matched too, up to the last
  // number.
  ASSERT_EQ(std::sscanf(line.c_str(),
                        "rotation %lf&#176; about (%lf, %lf, %lf), translation (%lf, %lf, %lf)",
                        &angle, &axis[0], &axis[1], &axis[2], &shift[0], &shift[1], &shift[2]),
            7)
      << line;
  // Half a unit of the second decimal is the most that rounding to two decimals can move a value.
  EXPECT_NEAR(angle, described.angleDegrees, 0.005);
  for (int k = 0; k < 3; k++) {
    EXPECT_NEAR(axis[k], described.axis[k], 0.005) << k;
    // The translation (-1, 0, 0) survives two decimals unchanged, so it is compared exactly.
    EXPECT_EQ(shift[k], described.translation[k]) << k;
  }
}

TEST(DrawSVG, DrawsEachPoseAsGivenInOrder) {
  const Pose a = rotation(0, 0, 1, 90, 2, 0, 1), b = block({2, 0, 0, 0, 2, 0, 0, 0, 2}, 0.5f);
  const Drawn chain = draw({flat(a), flat(b), flat(a)}, nullptr);
  ASSERT_EQ(chain.status, 0);
  const std::vector<std::string> lines = captionLines(chain.svg);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "pose 1: " + captionLines(draw({flat(a)}, nullptr).svg)[0]);
  EXPECT_EQ(lines[1], "pose 2: " + captionLines(draw({flat(b)}, nullptr).svg)[0]);
  // Six characters, "pose 1", are dropped, and the rest must repeat, as the third pose is the
  // first again.
  EXPECT_EQ(lines[2], "pose 3" + lines[0].substr(6));
  // Each view draws the three, in order.
  size_t at = 0;
  // The position carries over from one search to the next, so a view or a pose out of order is not
  // found.
  for (const char* view : {"oblique", "top", "front", "side"}) {
    at = chain.svg.find("<g class=\"view " + std::string(view) + "\">", at);
    ASSERT_NE(at, std::string::npos) << view;
    for (const char* pose : {"1", "2", "3"}) {
      at = chain.svg.find("<g class=\"pose\" data-pose=\"" + std::string(pose) + "\">", at);
      ASSERT_NE(at, std::string::npos) << view << pose;
    }
  }
  // One pose has no chain of origins; several have.
  EXPECT_EQ(draw({flat(a)}, nullptr).svg.find("class=\"chain\""), std::string::npos);
  EXPECT_NE(chain.svg.find("class=\"chain\""), std::string::npos);
}

// Dots of a points path: each is "M x yh0".
size_t dots(const std::string& svg, const char* set) {
  const std::string path = between(svg, std::string("class=\"") + set + "\"", "/>");
  size_t n = 0;
  // A zero-length horizontal stroke, "h0", stands for one dot, so counting them counts the points
  // drawn.
  for (size_t at = path.find("h0"); at != std::string::npos; at = path.find("h0", at + 1)) n++;
  return n;
}

TEST(DrawSVG, SubsamplesThePointsAndDrawsTheBoxOfAll) {
  const Pose pose = rotation(0, 0, 1, 30, 0, 0, 0);
  struct Case {
    size_t count, drawn;
  };
  // Every k-th point for the smallest k that leaves at most 2000.
  for (const Case c : {Case{1, 1}, Case{2000, 2000}, Case{2001, 1001}, Case{6001, 1501}}) {
    std::vector<float> points(3 * c.count);
    for (size_t i = 0; i < points.size(); i++) points[i] = static_cast<float>(i % 7) / 7;
    matrix3DDrawOptions options;
    matrix3DDrawOptionsInit(&options);
    options.points = points.data();
    options.pointCount = c.count;
    const Drawn d = draw({flat(pose)}, &options);
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(dots(d.svg, "points-before"), c.drawn) << c.count;
    EXPECT_EQ(dots(d.svg, "points-after"), c.drawn) << c.count;
  }
  // A point left out of the sample still makes the box: the picture
  // changes with it, not the dots' number.
  std::vector<float> points(3 * 4000, 0.5f);
  matrix3DDrawOptions options;
  matrix3DDrawOptionsInit(&options);
  options.points = points.data();
  options.pointCount = 4000;
  const Drawn before = draw({flat(pose)}, &options);
  // Index 5 is the z of point 1. The options keep pointing at the same array, so the next drawing
  // sees the new value.
  points[3 * 1 + 2] = 9;  // point 1: every second point is drawn
  const Drawn after = draw({flat(pose)}, &options);
  EXPECT_EQ(dots(after.svg, "points-before"), 2000u);
  EXPECT_NE(between(before.svg, "class=\"box-before\"", "/>"),
            between(after.svg, "class=\"box-before\"", "/>"));
  // Without points there must be no box at all.
  EXPECT_EQ(draw({flat(pose)}, nullptr).svg.find("box-before"), std::string::npos);
}

TEST(DrawSVG, TurnsTheObliqueViewAloneAndFromTheDefaults) {
  const Pose pose = rotation(1, 2, 3, 40, 1.5f, 0.5f, 0.5f);
  matrix3DDrawOptions defaults, turned;
  matrix3DDrawOptionsInit(&defaults);
  EXPECT_EQ(defaults.azimuthDegrees, 30);
  EXPECT_EQ(defaults.elevationDegrees, 20);
  EXPECT_EQ(defaults.points, nullptr);
  EXPECT_EQ(defaults.pointCount, 0u);
  // Null options must draw the same bytes as options that were only initialized.
  EXPECT_EQ(draw({flat(pose)}, nullptr).svg, draw({flat(pose)}, &defaults).svg);
  turned = defaults;
  turned.azimuthDegrees = 75;
  const std::string a = draw({flat(pose)}, &defaults).svg, b = draw({flat(pose)}, &turned).svg;
  const auto views = [](const std::string& svg) {
    // The oblique view comes first, so cutting at the top view keeps all that the azimuth must not
    // change.
    return svg.substr(svg.find("<g class=\"view top\""));
  };
  EXPECT_EQ(views(a), views(b));
  EXPECT_NE(a, b);
  EXPECT_NE(b.find("oblique, azimuth 75&#176;, elevation 20&#176;"), std::string::npos);
  // The turn keeps the oblique view's scale: the world's z axis, upright,
  // is as long in both.
  const auto zAxis = [](const std::string& svg) {
    // The path holds several strokes, and the last "M" starts the one for the z axis.
    const std::string d = between(svg, "<path class=\"world\" stroke=\"#b4b4b4\" d=\"", "\"");
    float x0, y0, x1, y1;
    const size_t last = d.rfind('M');
    EXPECT_EQ(std::sscanf(d.c_str() + last, "M%f %fL%f %f", &x0, &y0, &x1, &y1), 4) << d;
    // SVG's y grows downwards, so an axis pointing up gives a positive length.
    return y0 - y1;
  };
  // Rules out two equal lengths that are merely both zero or tiny.
  EXPECT_GT(zAxis(a), 20);
  EXPECT_EQ(zAxis(a), zAxis(b));
}

}  // namespace
