// Double points mapped from a local origin, the default origin, normals and
// the lossless double text: the documented composition recomputed here one
// operation at a time, bit for bit; the refusals of the checked forms; the
// same bits in every floating-point mode.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Matrix3D.h"
#include "Matrix3DArrays.h"
#include "StringModule.h"
#include "support/arch_facts.h"
#include "support/bits.h"
#include "support/reference.h"
#include "support/regex_text.h"
#include "support/rounding_modes.h"

namespace {

// Checks the mapping of double points around a local origin, the choice of that origin, the
// mapping of normals and the double text against values recomputed here or written out. The
// expected bits of mapped points come from composition(), which repeats the documented steps in
// order; elsewhere the library's float functions supply the reference. One table of refused calls
// serves two tests, so the checked and the exiting forms are held to the same message. The last
// test repeats the calls under other rounding modes and flush-to-zero, and therefore builds its
// inputs before any mode is set.
constexpr double kDInf = std::numeric_limits<double>::infinity();
constexpr double kDNaN = std::numeric_limits<double>::quiet_NaN();

// Bits, but any NaN for a NaN: which of two NaN operands a double sum
// keeps is the instruction set's (and, but on x86 and aarch64, the
// compiler's), and this file's sums are not pinned to the library's order.
bool sameDouble(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  // Comparing bits tells -0.0 from 0.0, which == would call equal.
  return doubleBits(a) == doubleBits(b);
}

std::string text(const double* v, size_t n) {
  std::string s;
  char t[MATRIX3D_DOUBLE_TEXT_SIZE];
  // The comma expression fills t first and then yields it for the +=. Each text ends in its own
  // blank, so no separator is added.
  for (size_t i = 0; i < n; i++) s += (matrix3DDoubleText(t, v[i]), t);
  return s;
}

// UTM-like coordinates to the millimetre, with a few that decide bits:
// signed zeros, offsets that round to float subnormals, NaN and inf.
std::vector<double> utmPoints(size_t count, uint32_t seed) {
  // The seed fixes the engine's sequence, but the standard leaves the distributions' algorithm to
  // each library, so the coordinates may differ between platforms. Expected values must be
  // computed from them, not written down.
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> east(1.6e5, 8.3e5), north(0, 9.3e6), up(-500, 9000);
  std::vector<double> p(3 * count);
  for (size_t n = 0; n < count; n++) {
    p[3 * n] = std::round(east(random) * 1000) / 1000;
    p[3 * n + 1] = std::round(north(random) * 100) / 100;
    p[3 * n + 2] = std::round(up(random) * 1000) / 1000;
  }
  const double specials[] = {0.0, -0.0, 1e-310, -1e-42, kDNaN, -kDInf, 4400000.12, 1.0 / 3};
  // 29 is no multiple of 3, so the specials fall on y, x and z in turn: index 7 is the y of point
  // 2, 36 the x of point 12, 65 the z of point 21. Points 0 and 1 stay ordinary, so an origin
  // taken from either is finite.
  for (size_t i = 7; i < p.size(); i += 29) p[i] = specials[(i / 29) % 8];
  return p;
}

struct NamedMatrix {
  const char* name;
  Matrix3D m;
};

// The matrices for the bit comparisons, from a plain rotation with a large translation to a fixed
// draw of HardFloats. Callers must cope with non-finite elements and with a block that may have no
// inverse.
std::vector<NamedMatrix> matrices() {
  std::vector<NamedMatrix> ms(5);
  ms[0].name = "rigid";
  matrix3DRotationSet(ms[0].m, 0.3f, -1, 2, 37.5f, 1);
  matrix3DTranslationSet(ms[0].m, 7e5f, -3.25e5f, 12.5f, 0);
  ms[1].name = "scaled and sheared";
  matrix3DEulerSet(ms[1].m, "ZYX", 10, -20, 30, 1);
  ms[1].m[0][0] *= 1.5f, ms[1].m[1][2] += 0.75f, ms[1].m[2][2] *= 0.25f;
  matrix3DTranslationSet(ms[1].m, -1e6f, 0.5f, 3, 0);
  ms[2].name = "identity";
  matrix3DInit(ms[2].m);
  ms[3].name = "nan translation";
  matrix3DRotationSet(ms[3].m, 1, 1, 0, 90, 1);
  // A quiet NaN with a payload, in the y translation only: for finite points the x and z of each
  // image stay finite while y becomes NaN.
  ms[3].m[3][1] = floatFromBits(0x7fc12345u);
  ms[4].name = "hard";
  HardFloats(4711).fill(ms[4].m);
  return ms;
}

// p' = (A.o + b) + A.(p - o), one operation at a time: the offset rounded
// to float, its image as matrix3DMultiplyVector forms it with w = 0, A.o + b
// from +0 in double, and the sum in double.
void composition(const Matrix3D A, const double o[3], const double* in, double* out, size_t count) {
  double base[3];
  for (int i = 0; i < 3; i++) {
    // Starting from +0 matters for the bits: if all three products are -0, the sum is still +0.
    double sum = 0.0;
    for (int j = 0; j < 3; j++) {
      // A[j] is a column, so A[j][i] is row i of column j and A[3] the translation. The origins
      // used with this function are whole numbers below 2^24, so the product with a 24-bit float
      // needs at most 48 bits and is exact in a double; only the sums round.
      const double product = static_cast<double>(A[j][i]) * o[j];
      sum = sum + product;
    }
    base[i] = sum + static_cast<double>(A[3][i]);
  }
  for (size_t n = 0; n < count; n++) {
    // The fourth component stays 0, so the translation, already in base, is not counted twice.
    float offset[4] = {0, 0, 0, 0}, image[4];
    // The subtraction must come before the narrowing. 512345.678 - 512346 is -0.322, which a float
    // holds to about 3e-8, whereas floats near 512345 are 0.03125 apart.
    for (int k = 0; k < 3; k++) offset[k] = static_cast<float>(in[3 * n + k] - o[k]);
    orderedVector(A, offset, image);
    for (int k = 0; k < 3; k++) out[3 * n + k] = base[k] + static_cast<double>(image[k]);
  }
}

TEST(PointsOrigin, IsTheFirstFinitePointRoundedHalvesToEven) {
  struct Case {
    const char* name;
    std::vector<double> points;
    double want[3];
  };
  // Halves go to the even neighbour: 2.5 to 2, -3.5 to -4, 0.5 to 0. Small negatives must give +0,
  // as the check is by bits. In "first finite" one bad coordinate rules out the whole point, so
  // the third point is used: -7.25 gives -7, 3.75 gives 4, and 1e300 is whole already. Without a
  // finite point the origin is zero.
  const Case cases[] = {
      {"utm", {512345.678, 4400000.12, 250.5, 1, 2, 3}, {512346, 4400000, 250}},
      {"halves to even", {2.5, -3.5, 0.5}, {2, -4, 0}},
      {"no -0", {-0.4, -0.0, -0.5}, {0, 0, 0}},
      {"first finite", {kDNaN, 1, 2, 5, kDInf, 6, -7.25, 1e300, 3.75}, {-7, 1e300, 4}},
      {"none finite", {kDNaN, 0, 0, 1, -kDInf, 2}, {0, 0, 0}},
      {"no points", {}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // For the empty case this is 0 and data() may be null, which both forms must accept.
    const size_t count = c.points.size() / 3;
    // No case expects 9, so an origin left unfilled shows.
    double got[3] = {9, 9, 9}, checked[3] = {9, 9, 9};
    matrix3DPointsOrigin(c.points.data(), count, got);
    // Starts non-empty to show that success clears the message and does not merely leave it alone.
    char message[MATRIX3D_MESSAGE_SIZE] = "x";
    EXPECT_EQ(matrix3DPointsOriginChecked(c.points.data(), count, checked, message, sizeof message),
              0);
    EXPECT_STREQ(message, "");
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(doubleBits(got[k]), doubleBits(c.want[k])) << k << ": " << got[k];
      EXPECT_EQ(doubleBits(checked[k]), doubleBits(c.want[k])) << k;
    }
  }
}

// What the checked forms may write: patterns that any write changes.
struct Buffers {
  Matrix3D m, singular;
  double origin[3] = {1e5, 4e6, 100};
  // Two points at the offsets (1, 2, 3) and (-1, -1, -2) from the origin: valid until a call in
  // the table spoils something.
  double in[6] = {100001, 4000002, 103, 99999, 3999999, 98};
  double out[6] = {-1, -2, -3, -4, -5, -6};
  float normals[6] = {0, 0, 1, 0.6f, 0.8f, 0};
  float normalsOut[6] = {-1, -2, -3, -4, -5, -6};
  // Gives each object the same contents, so calls made on separate objects start from equal
  // inputs.
  Buffers() {
    matrix3DRotationSet(m, 1, 2, 3, 40, 1);
    matrix3DInit(singular);
    singular[1][1] = 0;  // a zero column: no inverse
    singular[3][0] = 5;
  }
  // Takes the object's raw bytes, so members added to this struct must leave no padding: padding
  // bytes have no fixed value and would make equal objects compare unequal.
  std::vector<unsigned char> bytes() const {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(this);
    return std::vector<unsigned char>(p, p + sizeof *this);
  }
};

// One call that must be refused. The checked form takes the message buffer with its size and
// returns the status; exiting is the matching call that ends the process, or null where the death
// test leaves the entry out; fragment is text the message must contain.
struct Refused {
  const char* name;
  std::function<int(Buffers&, char*, size_t)> checked;
  std::function<void(Buffers&)> exiting;
  const char* fragment;
};

// The smallest count whose bytes exceed SIZE_MAX: a triple of doubles takes 24 bytes, a triple of
// floats 12. The refusal has to come before any element is read, as the buffers hold two triples.
const size_t kHugePoints = SIZE_MAX / 24 + 1;  // for double triples
const size_t kHugeNormals = SIZE_MAX / 12 + 1;

// The table both refusal tests walk through. An entry that needs a bad input sets it inside its
// lambda by plain assignment, so calling it twice on one object gives the same state and the same
// message.
const std::vector<Refused>& refusedCalls() {
  using B = Buffers;
  // Built once, on the first call. The lambdas capture nothing and work only on the Buffers they
  // are handed, so sharing them between tests is sound.
  static const std::vector<Refused> calls = {
      {"null matrix",
       [](B& b, char* s, size_t n) {
         return matrix3DMultiplyPointsFromOriginChecked(nullptr, b.origin, b.in, b.out, 2, s, n);
       },
       [](B& b) { matrix3DMultiplyPointsFromOrigin(nullptr, b.origin, b.in, b.out, 2); },
       "Null matrix or origin in matrix3DMultiplyPointsFromOrigin"},
      {"null origin",
       [](B& b, char* s, size_t n) {
         return matrix3DMultiplyPointsFromOriginChecked(b.m, nullptr, b.in, b.out, 2, s, n);
       },
       [](B& b) { matrix3DMultiplyPointsFromOrigin(b.m, nullptr, b.in, b.out, 2); },
       "Null matrix or origin in matrix3DMultiplyPointsFromOrigin"},
      {"null points",
       [](B& b, char* s, size_t n) {
         return matrix3DMultiplyPointsFromOriginChecked(b.m, b.origin, nullptr, b.out, 2, s, n);
       },
       [](B& b) { matrix3DMultiplyPointsFromOrigin(b.m, b.origin, nullptr, b.out, 2); },
       "Null array in matrix3DMultiplyPointsFromOrigin"},
      {"huge count",
       [](B& b, char* s, size_t n) {
         return matrix3DMultiplyPointsFromOriginChecked(b.m, b.origin, b.in, b.out, kHugePoints, s,
                                                        n);
       },
       nullptr, "is too large in matrix3DMultiplyPointsFromOrigin: its bytes overflow size_t"},
      {"nan origin",
       [](B& b, char* s, size_t n) {
         b.origin[1] = kDNaN;
         return matrix3DMultiplyPointsFromOriginChecked(b.m, b.origin, b.in, b.in, 2, s, n);
       },
       [](B& b) {
         b.origin[1] = kDNaN;
         matrix3DMultiplyPointsFromOrigin(b.m, b.origin, b.in, b.in, 2);
       },
       "Origin is not finite in matrix3DMultiplyPointsFromOrigin"},
      {"infinite origin",
       [](B& b, char* s, size_t n) {
         b.origin[2] = -kDInf;
         return matrix3DMultiplyPointsFromOriginChecked(b.m, b.origin, b.in, b.out, 2, s, n);
       },
       nullptr, "Origin is not finite in matrix3DMultiplyPointsFromOrigin"},
      {"offset beyond a float, in place",
       [](B& b, char* s, size_t n) {
         // Index 4 is the y of point 1. 1e39 is an ordinary double but lies above the largest
         // float, about 3.4e38, so the offset cannot be narrowed.
         b.in[4] = 1e39;
         return matrix3DMultiplyPointsFromOriginChecked(b.m, b.origin, b.in, b.in, 2, s, n);
       },
       [](B& b) {
         b.in[4] = 1e39;
         matrix3DMultiplyPointsFromOrigin(b.m, b.origin, b.in, b.in, 2);
       },
       "Point 1 (counting from 0) is too far from the origin for a float offset in "
       "matrix3DMultiplyPointsFromOrigin"},
      {"offset beyond a double",
       [](B& b, char* s, size_t n) {
         // DBL_MAX - (-DBL_MAX) is infinite already in the double subtraction, before any
         // narrowing to float.
         b.origin[0] = -DBL_MAX, b.in[0] = DBL_MAX;
         return matrix3DMultiplyPointsFromOriginChecked(b.m, b.origin, b.in, b.out, 2, s, n);
       },
       nullptr, "Point 0 (counting from 0) is too far from the origin"},
      {"image beyond a float, in place",
       [](B& b, char* s, size_t n) {
         b.in[3] = 3e38;  // an offset a float holds, ten times it does not
         for (int k = 0; k < 3; k++) b.m[k][k] = 10;
         return matrix3DMultiplyPointsFromOriginChecked(b.m, b.origin, b.in, b.in, 2, s, n);
       },
       [](B& b) {
         b.in[3] = 3e38;
         for (int k = 0; k < 3; k++) b.m[k][k] = 10;
         matrix3DMultiplyPointsFromOrigin(b.m, b.origin, b.in, b.in, 2);
       },
       "Point 1 (counting from 0) maps beyond the float range from the origin in "
       "matrix3DMultiplyPointsFromOrigin"},
      {"origin's image beyond a double",
       [](B& b, char* s, size_t n) {
         // Both points share the origin's x, so their x offsets are 0 and fit a float. What
         // overflows is 4 * DBL_MAX in the image of the origin itself.
         b.origin[0] = DBL_MAX, b.in[0] = b.in[3] = DBL_MAX;
         b.m[0][0] = 4;
         return matrix3DMultiplyPointsFromOriginChecked(b.m, b.origin, b.in, b.out, 2, s, n);
       },
       nullptr,
       "The origin's image is beyond the double range in matrix3DMultiplyPointsFromOrigin"},
      {"origin of null points",
       [](B& b, char* s, size_t n) { return matrix3DPointsOriginChecked(nullptr, 1, b.out, s, n); },
       [](B& b) { matrix3DPointsOrigin(nullptr, 1, b.out); }, "Null array in matrix3DPointsOrigin"},
      {"null origin to fill",
       [](B& b, char* s, size_t n) { return matrix3DPointsOriginChecked(b.in, 2, nullptr, s, n); },
       nullptr, "Null origin in matrix3DPointsOrigin"},
      {"origin of a huge count",
       [](B& b, char* s, size_t n) {
         return matrix3DPointsOriginChecked(b.in, kHugePoints, b.out, s, n);
       },
       nullptr, "is too large in matrix3DPointsOrigin"},
      {"normals of a singular block, in place",
       [](B& b, char* s, size_t n) {
         return matrix3DMultiplyNormalsChecked(b.singular, b.normals, b.normals, 2, s, n);
       },
       [](B& b) { matrix3DMultiplyNormals(b.singular, b.normals, b.normals, 2); },
       "(the inverse transpose of matrix3DMultiplyNormals)"},
      {"null normals",
       [](B& b, char* s, size_t n) {
         // Here the output is null, while the exiting form below passes a null input; both must
         // give the same line.
         return matrix3DMultiplyNormalsChecked(b.m, b.normals, nullptr, 2, s, n);
       },
       [](B& b) { matrix3DMultiplyNormals(b.m, nullptr, b.normalsOut, 2); },
       "Null array in matrix3DMultiplyNormals"},
      {"normals of a huge count",
       [](B& b, char* s, size_t n) {
         return matrix3DMultiplyNormalsChecked(b.m, b.normals, b.normalsOut, kHugeNormals, s, n);
       },
       nullptr, "is too large in matrix3DMultiplyNormals"},
  };
  return calls;
}

TEST(FarPointsChecked, RefuseWithTheLineAndWriteNothing) {
  for (const Refused& call : refusedCalls()) {
    SCOPED_TRACE(call.name);
    Buffers b;
    char message[MATRIX3D_MESSAGE_SIZE];
    std::memset(message, 'x', sizeof message);
    // The calls that change an input do so first: compare with that.
    Buffers before;
    // Also covers a caller who wants no message: a null buffer of size 0 must be accepted.
    call.checked(before, nullptr, 0);
    const std::vector<unsigned char> bytes = before.bytes();
    EXPECT_EQ(call.checked(b, message, sizeof message), 1);
    EXPECT_NE(std::string(message).find(call.fragment), std::string::npos) << message;
    // The message carries no newline; the exiting form adds one, as the death test's pattern
    // requires.
    EXPECT_EQ(std::strchr(message, '\n'), nullptr);
    EXPECT_EQ(b.bytes(), bytes);
    char cut[8];
    EXPECT_EQ(call.checked(b, cut, sizeof cut), 1);
    // A short buffer gets as much as fits and a terminator: with 8 bytes, "Null matrix" would
    // become "Null ma".
    EXPECT_EQ(std::string(cut), std::string(message).substr(0, sizeof cut - 1));
  }
}

TEST(FarPointsCheckedDeathTest, ExitingFormsPrintTheSameLine) {
  for (const Refused& call : refusedCalls()) {
    if (!call.exiting) continue;
    SCOPED_TRACE(call.name);
    Buffers b;
    char message[MATRIX3D_MESSAGE_SIZE];
    // The checked form supplies the expected line, which ties the two forms together. It goes into
    // a regular expression, so escaped() has to make characters such as the parentheses of
    // "(counting from 0)" literal.
    call.checked(b, message, sizeof message);
    // The checked call may have changed inputs in b, so the exiting one starts from buffers of its
    // own.
    Buffers fresh;
    M3D_EXPECT_EXIT(call.exiting(fresh), ::testing::ExitedWithCode(1),
                    "^" + escaped(message) + "\n$");
  }
}

// Each count around the kernel's block of 256, separate and in place, the
// checked and the exiting forms, against the composition.
TEST(FromOrigin, GivesTheCompositionsBitsInAndOutOfPlace) {
  std::vector<NamedMatrix> ms = matrices();
  const std::vector<double> points = utmPoints(700, 20270104);
  for (NamedMatrix& nm : ms) {
    SCOPED_TRACE(nm.name);
    // 700 makes two full blocks and a rest of 188 points; 0 must write nothing at all.
    for (size_t count : {0u, 1u, 255u, 256u, 257u, 700u}) {
      SCOPED_TRACE(count);
      double origin[3];
      matrix3DPointsOrigin(points.data(), count, origin);
      // One double more than the triples need, to catch a write past the end. out copies want
      // while that still holds -7 throughout, because composition() runs only later.
      std::vector<double> want(3 * count + 1, -7.0), out = want,
                                                     inPlace(points.begin(), points.end());
      inPlace.resize(3 * count);
      composition(nm.m, origin, points.data(), want.data(), count);
      char message[MATRIX3D_MESSAGE_SIZE];
      ASSERT_EQ(matrix3DMultiplyPointsFromOriginChecked(nm.m, origin, points.data(), out.data(),
                                                        count, message, sizeof message),
                0)
          << message;
      matrix3DMultiplyPointsFromOrigin(nm.m, origin, inPlace.data(), inPlace.data(), count);
      EXPECT_EQ(doubleBits(out[3 * count]), doubleBits(-7.0)) << "written past the end";
      for (size_t m = 0; m < 3 * count; m++) {
        ASSERT_TRUE(sameDouble(out[m], want[m])) << m << ": " << out[m] << " vs " << want[m];
        // Stricter than the line above: between two runs of the library even the NaN bits must
        // agree, in place or not.
        ASSERT_EQ(doubleBits(inPlace[m]), doubleBits(out[m])) << m;
      }
    }
  }
}

// A NaN or inf coordinate: non-finite where the float path's image is, and
// then the same value.
TEST(FromOrigin, NonFinitePointsGiveWhatTheFloatPathGives) {
  std::vector<NamedMatrix> ms = matrices();
  const double in[] = {kDNaN, 2, 3, 4, -kDInf, 6, kDInf, kDInf, 0, 1, 2, 3};
  const float inFloat[] = {kNaN, 2, 3, 4, -kInf, 6, kInf, kInf, 0, 1, 2, 3};
  for (NamedMatrix& nm : ms) {
    SCOPED_TRACE(nm.name);
    const double origin[3] = {1, 2, 3};
    double out[12];
    float outFloat[12];
    // A finite point too far from the origin ends the process, but a NaN or infinite coordinate is
    // accepted and carried through to the image.
    matrix3DMultiplyPointsFromOrigin(nm.m, origin, in, out, 4);
    matrix3DMultiplyPoints(nm.m, inFloat, outFloat, 4);
    // Nine values are the three points with a NaN or infinity. The fourth point is finite and
    // equals the origin; it is not compared, as the float and double paths round differently.
    for (int m = 0; m < 9; m++) {
      EXPECT_EQ(std::isfinite(out[m]), std::isfinite(outFloat[m])) << m;
      if (!std::isfinite(outFloat[m])) {
        EXPECT_EQ(std::isnan(out[m]), std::isnan(outFloat[m])) << m;
      }
      if (std::isinf(outFloat[m])) {
        // Infinities are equal only with the same sign, so this checks the sign too.
        EXPECT_EQ(out[m], static_cast<double>(outFloat[m])) << m;
      }
    }
  }
}

// The transposed inverse (or the rigid block itself) keeps a normal
// perpendicular to the mapped surface and its length; zero stays zero.
TEST(Normals, RigidBlocksGiveTheDirectionsBitsOthersStayPerpendicular) {
  std::vector<float> normals(3 * 600);
  std::mt19937 unit(5);
  std::uniform_real_distribution<float> coordinate(-1, 1);
  for (float& x : normals) x = coordinate(unit);
  // Normal 7 becomes zero: it has no direction to keep, and the length check below treats it
  // apart.
  for (int k = 0; k < 3; k++) normals[3 * 7 + k] = 0.0f;
  // The rigid cases compare bits, so the sign of a zero coordinate counts there.
  normals[3 * 8] = -0.0f;
  struct Case {
    const char* name;
    // Chooses the check. An orthonormal block is its own inverse transpose, so the result must
    // have the bits of matrix3DMultiplyDirections; for other blocks only length and
    // perpendicularity are tested, within tolerances.
    bool rigid;
    Matrix3D m;
  };
  std::vector<Case> cases(4);
  cases[0] = {"rotation", true, {}};
  matrix3DRotationSet(cases[0].m, 1, -2, 0.5f, 77, 1);
  matrix3DTranslationSet(cases[0].m, 1e4f, 2, 3, 0);
  cases[1] = {"reflection", true, {}};
  matrix3DRotationSet(cases[1].m, 0, 1, 1, -30, 1);
  // Negating one column turns the determinant to -1 but leaves the columns orthonormal, so the
  // block still counts as rigid and its sign must survive in the normals.
  for (int r = 0; r < 3; r++) cases[1].m[2][r] = -cases[1].m[2][r];
  cases[2] = {"scaled", false, {}};
  matrix3DEulerSet(cases[2].m, "XYZ", 20, 30, 40, 1);
  // Tangents stretch by 3 and 0.5 along these columns and normals by 1/3 and 2, so mapping a
  // normal by the block itself would fail the dot product test below.
  for (int r = 0; r < 3; r++) cases[2].m[0][r] *= 3, cases[2].m[2][r] *= 0.5f;
  cases[3] = {"sheared", false, {}};
  matrix3DInit(cases[3].m);
  cases[3].m[1][0] = 0.75f, cases[3].m[2][1] = -1.25f, cases[3].m[1][1] = 2;
  matrix3DTranslationSet(cases[3].m, -5, 6, 7, 0);
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> got(normals.size()), inPlace = normals;
    ASSERT_EQ(matrix3DMultiplyNormalsChecked(c.m, normals.data(), got.data(), 600, nullptr, 0), 0);
    matrix3DMultiplyNormals(c.m, inPlace.data(), inPlace.data(), 600);
    EXPECT_EQ(inPlace, got);
    if (c.rigid) {
      std::vector<float> directions(normals.size());
      matrix3DMultiplyDirections(c.m, normals.data(), directions.data(), 600);
      for (size_t m = 0; m < got.size(); m++)
        ASSERT_EQ(floatBits(got[m]), floatBits(directions[m])) << m;
      // The bits are settled, so the tolerance checks are for the other blocks only.
      continue;
    }
    for (size_t n = 0; n < 600; n++) {
      const float* v = &normals[3 * n];
      const float* w = &got[3 * n];
      const double lengthIn =
          std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
      const double lengthOut =
          std::sqrt(double(w[0]) * w[0] + double(w[1]) * w[1] + double(w[2]) * w[2]);
      if (lengthIn == 0) {
        for (int k = 0; k < 3; k++) EXPECT_EQ(w[k], 0.0f) << n;
        continue;
      }
      // Relative to the length, about three float epsilons. The lengths are computed in double, so
      // the check's own rounding is negligible.
      EXPECT_NEAR(lengthOut, lengthIn, 4e-7 * lengthIn) << n;
      // Two tangents, exactly perpendicular to v, and their images A.t.
      const double tangents[2][3] = {{v[1], -double(v[0]), 0}, {v[2], 0, -double(v[0])}};
      // For the first tangent v.t is v0*v1 - v1*v0, and both products of floats are exact in
      // double, so it is truly 0. The inverse transpose N of A keeps it so: (N v).(A t) = v.t.
      for (const auto& t : tangents) {
        double image[3], dot = 0, length = 0;
        for (int i = 0; i < 3; i++) {
          image[i] = c.m[0][i] * t[0] + c.m[1][i] * t[1] + c.m[2][i] * t[2];
          dot += image[i] * w[i];
          length += image[i] * image[i];
        }
        // Dividing by both lengths would make this the cosine of the angle, at most 1e-5. It is
        // written as a product because a normal along z makes the first tangent zero, and then
        // both sides are 0.
        EXPECT_LE(std::fabs(dot), 1e-5 * std::sqrt(length) * lengthOut) << n;
      }
    }
  }
}

// A uniformly scaled rotation far from unit scale, and normals far from
// unit length, whose images overflow or underflow a float on the way: the
// rotation's images, of the normals' lengths.
TEST(Normals, ImagesBeyondTheFloatRangeKeepDirectionAndLength) {
  struct Case {
    const char* name;
    // The inverse transpose scales by 1/scale. 1e20 * 1e25 = 1e45 overflows a float, 1e-20 * 1e-25
    // = 1e-45 lands on the last subnormal bit, and 1e-15 * 1e-40 = 1e-55 becomes 0, so a direct
    // product would lose the direction.
    float scale, length;
  };
  const Case cases[] = {{"small block, long normals", 1e-20f, 1e25f},
                        {"large block, short normals", 1e20f, 1e-25f},
                        {"large block, subnormal normals", 1e15f, 1e-40f}};
  Matrix3D rotation;
  matrix3DRotationSet(rotation, 1, 2, -2, 50, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Matrix3D m;
    matrix3DCopy(m, rotation);
    for (int col = 0; col < 3; col++)
      for (int r = 0; r < 3; r++) m[col][r] *= c.scale;
    // 0.6 and -0.8 make a unit vector, so both normals have the length c.length.
    const float in[6] = {c.length, 0, 0, 0.6f * c.length, -0.8f * c.length, 0};
    // In the subnormal case 1e-5 * c.length is far below 2^-149, the smallest step of a float, so
    // the tolerance below adds 2^-148, two such steps.
    float got[6], want[6];
    ASSERT_EQ(matrix3DMultiplyNormalsChecked(m, in, got, 2, nullptr, 0), 0);
    matrix3DMultiplyDirections(rotation, in, want, 2);
    // (A subnormal image is good to its last bits, and so is want.)
    for (int k = 0; k < 6; k++) EXPECT_NEAR(got[k], want[k], 1e-5 * c.length + 0x1p-148) << k;
  }
}

TEST(DoubleText, WritesTheToolsColumnsWithoutLoss) {
  struct Case {
    double x;
    const char* want;
  };
  // A number is right-aligned to 15 characters with at least six decimals, then comes a blank.
  // More decimals appear where reading back needs them: 16 for 1/3, seven for 1e-7. A long number
  // outgrows the width and is not cut.
  const Case cases[] = {
      {0.0, "       0.000000 "},         {-0.0, "      -0.000000 "},
      {0.1, "       0.100000 "},         {4400000.12, " 4400000.120000 "},
      {-512345.678, " -512345.678000 "}, {1.0 / 3, "0.3333333333333333 "},
      {1e-7, "      0.0000001 "},        {123456789012.25, "123456789012.250000 "},
  };
  for (const Case& c : cases) {
    char got[MATRIX3D_DOUBLE_TEXT_SIZE];
    // The returned length counts the closing blank but not the terminator.
    EXPECT_EQ(matrix3DDoubleText(got, c.x), std::strlen(c.want));
    EXPECT_STREQ(got, c.want);
  }
  // The largest double: its 309 digits and six decimals; the smallest
  // subnormal: 323 zeros after the point, then its 5.
  char got[MATRIX3D_DOUBLE_TEXT_SIZE];
  // The call fills got and returns its length. The string constructor reads got only after both
  // arguments are evaluated, so their order does not matter.
  EXPECT_EQ(std::string(got, matrix3DDoubleText(got, DBL_MAX)),
            "17976931348623157081452742373170435679807056752584499659891747680315726078002853876"
            "05895586327668781715404589535143824642343213268894641827684675467035375169860499105"
            "76551282076245490090389328944075868508455133942304583236903222948165808559332123348"
            "27479782620414472316873817718091929988125040402618412485836"
            "8.000000 ");
  // A sign, 309 digits, the point with six decimals, and the blank: 318 characters.
  EXPECT_EQ(std::string(got, matrix3DDoubleText(got, -DBL_MAX)).size(), 1 + 309 + 7 + 1u);
  // 2^-1074 is about 4.94e-324. The single digit 5 is enough, as 5e-324 lies nearer to it than to
  // either neighbour, 0 or 2^-1073.
  EXPECT_EQ(std::string(got, matrix3DDoubleText(got, 0x1p-1074)),
            "0." + std::string(323, '0') + "5 ");
  EXPECT_EQ(std::string(got, matrix3DDoubleText(got, -0x1p-1074)),
            "-0." + std::string(323, '0') + "5 ");
  // inf and NaN as the float writer spells them.
  for (double x : {kDInf, -kDInf, kDNaN, -kDNaN}) {
    char want[MATRIX3D_REAL_TEXT_SIZE];
    // Infinity and NaN survive the cast to float, so the float writer can supply the expected text
    // and no spelling is fixed here.
    const size_t length = matrix3DRealText(want, static_cast<float>(x), 1);
    EXPECT_EQ(matrix3DDoubleText(got, x), length);
    EXPECT_STREQ(got, want);
  }
}

// Random doubles of every magnitude read back by the library's reader as
// themselves; with glibc (whose printf is exact, ties to even; elsewhere it
// is not the reference) the digits are its printf's with as many decimals,
// and with one decimal fewer (beyond six) they would not read back.
TEST(DoubleText, ReadsBackByTheLibrarysReaderWithTheFewestDecimals) {
  std::mt19937_64 random(20270104);
  std::uniform_real_distribution<double> utm(-1e7, 1e7);
  for (int n = 0; n < 20000; n++) {
    // Odd n gives UTM-sized numbers. Even n takes 64 random bits as a double, which spreads over
    // all exponents; the NaNs and infinities among them are skipped.
    double x = n % 2 ? utm(random) : bitCast<double>(random());
    if (!std::isfinite(x)) continue;
    char t[MATRIX3D_DOUBLE_TEXT_SIZE];
    const size_t length = matrix3DDoubleText(t, x);
    ASSERT_EQ(std::strlen(t), length);
    // The width of 15 and the closing blank.
    ASSERT_GE(length, 16u);
    ASSERT_EQ(t[length - 1], ' ');
    const double back = stringGetNthRealData(t, 1, STRING_SEPARATORS);
    ASSERT_EQ(doubleBits(back), doubleBits(x)) << t;
    const char* point = std::strchr(t, '.');
    ASSERT_NE(point, nullptr) << t;
    // t + length - 1 is the closing blank, so this counts the digits between it and the point. For
    // 0.1 the blank is at index 15 and the point at 8, which gives 6.
    const int decimals = static_cast<int>(t + length - 1 - point - 1);
    ASSERT_GE(decimals, 6) << t;
#if defined(__GLIBC__)
    char printed[MATRIX3D_DOUBLE_TEXT_SIZE];
    std::snprintf(printed, sizeof printed, "%15.*f ", decimals, x);
    ASSERT_STREQ(t, printed);
    // Six decimals are a floor and not a need: 0.1 would read back from one. Only a longer text
    // has to be the shortest that works.
    if (decimals > 6) {
      char shorter[MATRIX3D_DOUBLE_TEXT_SIZE];
      std::snprintf(shorter, sizeof shorter, "%.*f", decimals - 1, x);
      ASSERT_NE(stringGetNthRealData(shorter, 1, STRING_SEPARATORS), x) << t;
    }
#endif
  }
}

// Far points, the origin, normals and the double text in a caller's
// rounding mode and with flush-to-zero: the bits and bytes of the default
// environment, and the caller's mode given back.
TEST(FarPoints, GiveTheSameBitsInAnyFloatingPointMode) {
  // The inputs are made before any mode is set: only the calls run in it.
  std::vector<double> points = utmPoints(300, 7);
  // Values at the edges where modes matter: two subnormal doubles, the smallest normal one, a
  // number near the smallest float subnormal, and halves that round differently by mode.
  for (double x : {0x1p-1074, -0x1.8p-1060, 2.2250738585072014e-308, 1e-45, 0.5, 2.5})
    points.push_back(x);
  points.push_back(4400000.125);
  // 900 + 6 + 1 = 907 values make 302 whole triples. The last value takes part only in the text
  // conversion, and the matching element of out stays 0.
  const size_t count = points.size() / 3;
  std::vector<float> normals(3 * count);
  // fmod brings the coordinates between -3 and 3, and a NaN or infinite one becomes NaN.
  for (size_t m = 0; m < normals.size(); m++)
    normals[m] = static_cast<float>(std::fmod(points[m], 3.0)) - 1.5f;
  // A subnormal float, which flush-to-zero would turn into 0 if it were in force during the
  // calculation.
  normals[5] = 0x1p-140f;
  std::vector<NamedMatrix> ms = matrices();
  // Returns bits and text instead of numbers, so runs made in different modes are compared without
  // floating-point arithmetic.
  auto results = [&] {
    std::vector<uint64_t> bits;
    std::string all;
    for (NamedMatrix& nm : ms) {
      double origin[3];
      // The origin comes from point 1 onwards, so point 0 is mapped from an origin that is not its
      // own rounding.
      matrix3DPointsOrigin(points.data() + 3, count - 1, origin);
      std::vector<double> out(points.size());
      EXPECT_EQ(matrix3DMultiplyPointsFromOriginChecked(nm.m, origin, points.data(), out.data(),
                                                        count, nullptr, 0),
                0);
      for (double x : origin) bits.push_back(doubleBits(x));
      for (double x : out) bits.push_back(doubleBits(x));
      std::vector<float> images(normals.size());
      // A block without an inverse is refused and adds no images. If a mode changed that decision,
      // the bit lists would differ in length and the comparison would fail.
      if (matrix3DMultiplyNormalsChecked(nm.m, normals.data(), images.data(), count, nullptr, 0) ==
          0)
        for (float x : images) bits.push_back(floatBits(x));
      all += text(out.data(), out.size());
    }
    all += text(points.data(), points.size());
    return std::make_pair(bits, all);
  };
  // The reference has to be taken first, while the default environment is still in force.
  const auto nearest = results();
  // The helper runs results in each directed mode and passes the outcome to the check. It returns
  // false where there is only one mode; the skip then ends the test before the flush-to-zero part.
  if (!inEachDirectedRoundingMode(results, [&](const auto& got, int mode) {
        EXPECT_EQ(got.first, nearest.first) << "rounding mode " << mode;
        EXPECT_TRUE(got.second == nearest.second) << "rounding mode " << mode;
      }))
    GTEST_SKIP() << "one rounding mode only (WebAssembly)";
  if (!kHasControlRegister) return;
  const uint64_t control = readControl();
  // The OR sets the flush bits and keeps the other settings of the register.
  writeControl(control | kControlFlush);
  const auto flushed = results();
  const uint64_t after = readControl();
  // Restored before the expectations, so that the test framework and later tests do not run with
  // flush-to-zero.
  writeControl(control);
  // The caller's flush-to-zero comes back (ARM's register also keeps the
  // sticky flags that the test's own arithmetic on subnormals raises).
  EXPECT_EQ(after & kControlFlush, kControlFlush);
  EXPECT_EQ(flushed.first, nearest.first) << "flush-to-zero";
  EXPECT_TRUE(flushed.second == nearest.second) << "flush-to-zero";
}

}  // namespace
