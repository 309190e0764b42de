// The arithmetic layer itself: every primitive of one path against its
// scalar meaning, bit for bit, on floats rich in signed zeros, subnormals,
// infinities and quiet and signalling NaNs. CMake compiles this file once
// for the build's own path and once with MATRIX3D_PORTABLE_ARITHMETIC.
// The primitives every lane width has (m3dPacket<W>) are one typed test
// over the widths, as Eigen's packetmath: four lanes here, and where the
// build holds them four in VEX encodings, eight (AVX) and sixteen
// (AVX-512), compiled for those (simd_lanes.h) and run where the processor
// has them; the four-lane primitives besides are tested on four.
//
// A NaN result is checked against the rule of the instruction set
// (arch_facts.h: laneMul, laneAdd), so the test also pins what may differ
// between x86-64 and aarch64:
//   x86-64 (SSE): the first operand if it is a NaN, else the second,
//                 quieted; an invalid operation gives the negative default
//                 NaN 0xffc00000.
//   aarch64:      a signalling NaN operand first (the first one if both
//                 are), then a quiet one (the first if both are), quieted;
//                 an invalid operation gives the positive default NaN
//                 0x7fc00000.
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "arch_facts.h"
#include "bits.h"
#include "reference.h"
#include "simd/packet.h"
#include "simd_lanes.h"

#if M3D_PATH_SSE
#define M3D_PATH SimdSse
#elif M3D_PATH_NEON
#define M3D_PATH SimdNeon
#elif M3D_PATH_WASM
#define M3D_PATH SimdWasm
#elif defined(MATRIX3D_PORTABLE_ARITHMETIC)
#define M3D_PATH SimdPortable
#else
#define M3D_PATH SimdPortableOnlyPath
#endif
#define M3D_CONCAT2(a, b) a##b
#define M3D_CONCAT(a, b) M3D_CONCAT2(a, b)
#define M3D_LANES_SUITE M3D_CONCAT(M3D_PATH, Lanes)

namespace {

const int kCases = 200000;

// HardFloats draws signalling NaNs; half of them are made quiet here.
class Operands {
 public:
  explicit Operands(uint32_t seed) : hard_(seed), coin_(seed ^ 0x9e3779b9u) {}
  float next() {
    const float f = hard_.next();
    if (std::isnan(f) && (coin_() & 1) != 0) return quietedNaN(f);
    return f;
  }
  void fill(float* p, int n) {
    for (int i = 0; i < n; i++) p[i] = next();
  }

 private:
  HardFloats hard_;
  std::mt19937 coin_;
};

bool sameLane(float actual, float expected) { return sameFloat(actual, expected, kLaneNan); }

::testing::AssertionResult sameLanes(const float* actual, const float* expected, int n) {
  for (int i = 0; i < n; i++)
    if (!sameLane(actual[i], expected[i]))
      return ::testing::AssertionFailure() << "lane " << i << " is " << describeFloat(actual[i])
                                           << ", expected " << describeFloat(expected[i]);
  return ::testing::AssertionSuccess();
}

// Moves only: the bits exactly, whatever the NaN rule.
::testing::AssertionResult sameBits(const float* actual, const float* expected, int n) {
  for (int i = 0; i < n; i++)
    if (floatBits(actual[i]) != floatBits(expected[i]))
      return ::testing::AssertionFailure() << "lane " << i << " is " << describeFloat(actual[i])
                                           << ", expected " << describeFloat(expected[i]);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameLanes(m3dLanes actual, const float expected[4]) {
  float a[4];
  m3dStore(a, actual);
  return sameLanes(a, expected, 4);
}

// The lane widths: each names its ops, and why it cannot run where the
// processor lacks them.
struct Four {
  static const char* name() { return "Four"; }
  static const LaneOps* ops() { return &LanesOf<4>::ops; }
  static const char* missing() { return nullptr; }
};
#if M3D_PATH_SSE && defined(MATRIX3D_TEST_AVX)
const char* withoutAvx() {
  return __builtin_cpu_supports("avx") ? nullptr : "the processor has no AVX";
}
struct FourVex {
  static const char* name() { return "FourVex"; }
  static const LaneOps* ops() { return &kAvxFourLanes; }
  static const char* missing() { return withoutAvx(); }
};
struct Eight {
  static const char* name() { return "Eight"; }
  static const LaneOps* ops() { return &kAvxLanes; }
  static const char* missing() { return withoutAvx(); }
};
#if defined(MATRIX3D_TEST_AVX512)
struct Sixteen {
  static const char* name() { return "Sixteen"; }
  static const LaneOps* ops() { return &kAvx512Lanes; }
  static const char* missing() {
    return __builtin_cpu_supports("avx512f") ? nullptr : "the processor has no AVX-512F";
  }
};
typedef ::testing::Types<Four, FourVex, Eight, Sixteen> LaneWidths;
#else
typedef ::testing::Types<Four, FourVex, Eight> LaneWidths;
#endif
#else
typedef ::testing::Types<Four> LaneWidths;
#endif

class LaneWidthNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    return T::name();
  }
};

template <typename T>
class M3D_LANES_SUITE : public ::testing::Test {
 protected:
  void SetUp() override {
    if (T::missing() != nullptr) GTEST_SKIP() << T::missing();
  }
  const LaneOps& ops = *T::ops();
  const int lanes = T::ops()->lanes;
};
TYPED_TEST_SUITE(M3D_LANES_SUITE, LaneWidths, LaneWidthNames);

TYPED_TEST(M3D_LANES_SUITE, LoadStoreAndBroadcastsMoveBitsUnchanged) {
  const int w = this->lanes;
  Operands random(11);
  std::vector<float> buffer(w + 8), loaded(w), splat(w), zero(w), groups(w), expected(w);
  for (int n = 0; n < kCases / 10; n++) {
    float* p = buffer.data() + 1 + n % 8;  // unaligned as often as not
    random.fill(p, w);
    const float s = random.next();
    this->ops.moveBits(p, s, loaded.data(), splat.data(), zero.data(), groups.data());
    ASSERT_TRUE(sameBits(loaded.data(), p, w)) << "load / store, case " << n;
    for (int i = 0; i < w; i++) expected[i] = s;
    ASSERT_TRUE(sameBits(splat.data(), expected.data(), w)) << "splat, case " << n;
    for (int i = 0; i < w; i++) expected[i] = 0.0f;
    ASSERT_TRUE(sameBits(zero.data(), expected.data(), w)) << "zero, case " << n;
    for (int i = 0; i < w; i++) expected[i] = p[i % 4];
    ASSERT_TRUE(sameBits(groups.data(), expected.data(), w)) << "groups, case " << n;
  }
}

TYPED_TEST(M3D_LANES_SUITE, ProductAndSumRoundEachLaneInOperandOrder) {
  const int w = this->lanes;
  Operands random(12);
  std::vector<float> a(w), b(w), product(w), sum(w), expectedProduct(w), expectedSum(w);
  for (int n = 0; n < kCases; n++) {
    random.fill(a.data(), w);
    random.fill(b.data(), w);
    if (n % 4 == 0) b = a;  // NaN with NaN of the same kind
    for (int i = 0; i < w; i++)
      expectedProduct[i] = laneMul(a[i], b[i]), expectedSum[i] = laneAdd(a[i], b[i]);
    this->ops.mulAdd(a.data(), b.data(), product.data(), sum.data());
    ASSERT_TRUE(sameLanes(product.data(), expectedProduct.data(), w)) << "mul, case " << n;
    ASSERT_TRUE(sameLanes(sum.data(), expectedSum.data(), w)) << "add, case " << n;
  }
}

// a * (weight k of each group), a first, for each k.
TYPED_TEST(M3D_LANES_SUITE, ProductsByWeightKeepTheGroupFirst) {
  const int w = this->lanes;
  Operands random(15);
  std::vector<float> a(w), weights(w), out(4 * w), expected(4 * w);
  for (int n = 0; n < kCases / 4; n++) {
    random.fill(a.data(), w);
    random.fill(weights.data(), w);
    if (n % 4 == 0) {  // two quiet NaNs, told apart by sign and payload
      a[n / 4 % w] = floatFromBits(0x7fc00001u);
      weights[n / 16 % w] = floatFromBits(0xffc00002u);
    }
    this->ops.mulWeights(a.data(), weights.data(), out.data());
    for (int k = 0; k < 4; k++)
      for (int i = 0; i < w; i++) expected[k * w + i] = laneMul(a[i], weights[4 * (i / 4) + k]);
    ASSERT_TRUE(sameLanes(out.data(), expected.data(), 4 * w)) << "mulWeight, case " << n;
  }
}

// The products of a product kernel's chunk, summed both ways: lane i of
// group g from +0 over k of r_k[i] * w[4g + k], products the group first;
// sum + product, or product + sum.
TYPED_TEST(M3D_LANES_SUITE, CombinationsSumInTheirOrder) {
  const int w = this->lanes;
  Operands random(14);
  std::vector<float> r(4 * w), weights(w), sumFirst(w), productFirst(w), expectedSum(w),
      expectedProduct(w);
  for (int n = 0; n < kCases / 4; n++) {
    random.fill(r.data(), 4 * w);
    random.fill(weights.data(), w);
    for (int i = 0; i < w; i++) {
      const float* s = &weights[4 * (i / 4)];
      float a = laneAdd(0.0f, laneMul(r[i], s[0])), b = laneAdd(laneMul(r[i], s[0]), 0.0f);
      for (int k = 1; k < 4; k++) {
        a = laneAdd(a, laneMul(r[k * w + i], s[k]));
        b = laneAdd(laneMul(r[k * w + i], s[k]), b);
      }
      expectedSum[i] = a, expectedProduct[i] = b;
    }
    this->ops.combine(r.data(), weights.data(), sumFirst.data(), productFirst.data());
    ASSERT_TRUE(sameLanes(sumFirst.data(), expectedSum.data(), w)) << "sum first, case " << n;
    ASSERT_TRUE(sameLanes(productFirst.data(), expectedProduct.data(), w))
        << "product first, case " << n;
  }
}

// Float j of an image vector belongs to point j / 3 and images its
// coordinate j % 3: its x, y and z weights are those of that point.
TYPED_TEST(M3D_LANES_SUITE, PointsKeepEachLaneWithItsPoint) {
  const int w = this->lanes;
  Operands random(16);
  std::vector<float> in(3 * w), xs(3 * w), ys(3 * w), zs(3 * w), coords(3 * w), ex(3 * w),
      ey(3 * w), ez(3 * w), ec(3 * w);
  for (int n = 0; n < kCases / 100; n++) {
    random.fill(in.data(), 3 * w);
    float c[3];
    random.fill(c, 3);
    this->ops.points(in.data(), c, xs.data(), ys.data(), zs.data(), coords.data());
    for (int j = 0; j < 3 * w; j++) {
      ex[j] = in[3 * (j / 3)], ey[j] = in[3 * (j / 3) + 1], ez[j] = in[3 * (j / 3) + 2];
      ec[j] = c[j % 3];
    }
    ASSERT_TRUE(sameBits(xs.data(), ex.data(), 3 * w)) << "x weights, case " << n;
    ASSERT_TRUE(sameBits(ys.data(), ey.data(), 3 * w)) << "y weights, case " << n;
    ASSERT_TRUE(sameBits(zs.data(), ez.data(), 3 * w)) << "z weights, case " << n;
    ASSERT_TRUE(sameBits(coords.data(), ec.data(), 3 * w)) << "point coordinates, case " << n;
  }
}

TYPED_TEST(M3D_LANES_SUITE, StreamStoresTheBits) {
  const int w = this->lanes;
  Operands random(17);
  alignas(64) float out[16 + 12];
  std::vector<float> in(w);
  for (int n = 0; n < 1000; n++) {
    random.fill(in.data(), w);
    float* p = out + 4 * (n % 4);  // every 16-byte boundary of a line
    this->ops.stream(in.data(), p);
    ASSERT_TRUE(sameBits(p, in.data(), w)) << "stream, case " << n;
  }
}

// The four-lane primitives of the inverse and the splat of a lane.
TEST(M3D_PATH, SplatLaneMovesBitsUnchanged) {
  Operands random(18);
  for (int n = 0; n < kCases / 10; n++) {
    float p[4];
    random.fill(p, 4);
    const m3dLanes r = m3dLoad(p);
    const m3dLanes lane[4] = {m3dSplatLane(r, 0), m3dSplatLane(r, 1), m3dSplatLane(r, 2),
                              m3dSplatLane(r, 3)};
    for (int k = 0; k < 4; k++) {
      const float expected[4] = {p[k], p[k], p[k], p[k]};
      ASSERT_TRUE(sameLanes(lane[k], expected)) << "m3dSplatLane " << k << ", case " << n;
    }
  }
}

TEST(M3D_PATH, NegationLaneThreeAndTransposesMoveBits) {
  Operands random(13);
  for (int n = 0; n < kCases / 10; n++) {
    float r[4][4];
    random.fill(&r[0][0], 16);
    const m3dLanes r0 = m3dLoad(r[0]), r1 = m3dLoad(r[1]), r2 = m3dLoad(r[2]);
    float negated[4], mixed[4];
    for (int i = 0; i < 4; i++) negated[i] = floatFromBits(floatBits(r[0][i]) ^ 0x80000000u);
    ASSERT_TRUE(sameLanes(m3dNeg(r0), negated)) << "m3dNeg, case " << n;
    std::memcpy(mixed, r[0], sizeof mixed);
    mixed[3] = r[1][3];
    ASSERT_TRUE(sameLanes(m3dWithLane3(r0, r1), mixed)) << "m3dWithLane3, case " << n;
    m3dLanes q[3];
    m3dTransposeRotation(r0, r1, r2, &q[0], &q[1], &q[2]);
    for (int k = 0; k < 3; k++) {
      const float group[4] = {r[0][k], r[1][k], r[2][k], r[k][3]};
      ASSERT_TRUE(sameLanes(q[k], group)) << "m3dTransposeRotation group " << k << ", case " << n;
    }
    negated[3] = r[1][3];
    ASSERT_TRUE(sameLanes(m3dNegWithLane3(r0, r1), negated)) << "m3dNegWithLane3, case " << n;
  }
}

}  // namespace
