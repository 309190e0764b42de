// The arithmetic layer itself: every primitive of one path against its
// scalar meaning, bit for bit, on floats rich in signed zeros, subnormals,
// infinities and quiet and signalling NaNs. CMake compiles this file once
// for the build's own path and once with MATRIX3D_PORTABLE_ARITHMETIC.
// Where the build holds the AVX kernels, their eight-lane and VEX
// primitives are tested too: compiled for AVX, run where the processor has it.
//
// A NaN result is checked against the rule of the instruction set, so the
// test also pins what may differ between x86-64 and aarch64:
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

#include "bits.h"
#include "matrix3DKernel.h"
#include "reference.h"

#if M3D_SSE
#define M3D_PATH SimdSse
#elif M3D_NEON
#define M3D_PATH SimdNeon
#elif defined(MATRIX3D_PORTABLE_ARITHMETIC)
#define M3D_PATH SimdPortable
#else
#define M3D_PATH SimdPortableOnlyPath
#endif

namespace {

const int kCases = 200000;

// HardFloats draws signalling NaNs; half of them are made quiet here.
class Operands {
 public:
  explicit Operands(uint32_t seed) : hard_(seed), coin_(seed ^ 0x9e3779b9u) {}
  float next() {
    const float f = hard_.next();
    if (std::isnan(f) && (coin_() & 1) != 0) return floatFromBits(floatBits(f) | 0x400000u);
    return f;
  }
  void fill(float* p, int n) {
    for (int i = 0; i < n; i++) p[i] = next();
  }

 private:
  HardFloats hard_;
  std::mt19937 coin_;
};

#if defined(__aarch64__)
bool isSignalling(float f) { return std::isnan(f) && (floatBits(f) & 0x400000u) == 0; }
#endif
float quieted(float f) { return floatFromBits(floatBits(f) | 0x400000u); }

// The result of one lane of a op b on this machine, a the first operand.
float laneResult(float a, float b, float value) {
  if (!std::isnan(value)) return value;
#if defined(__x86_64__) || defined(__i386__)
  if (std::isnan(a)) return quieted(a);
  if (std::isnan(b)) return quieted(b);
  return floatFromBits(0xffc00000u);
#elif defined(__aarch64__)
  if (isSignalling(a)) return quieted(a);
  if (isSignalling(b)) return quieted(b);
  if (std::isnan(a)) return a;
  if (std::isnan(b)) return b;
  return floatFromBits(0x7fc00000u);
#else
  (void)a, (void)b, (void)quieted;
  return value;  // any NaN: the operand order is the compiler's here
#endif
}
float laneMul(float a, float b) { return laneResult(a, b, a * b); }
float laneAdd(float a, float b) { return laneResult(a, b, a + b); }

bool sameLane(float actual, float expected) {
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
  return floatBits(actual) == floatBits(expected);
#else
  return sameFloat(actual, expected, NanPolicy::kAny);
#endif
}

struct Lanes {
  float v[4];
};
Lanes lanes(m3dLanes r) {
  Lanes l;
  m3dStore(l.v, r);
  return l;
}

::testing::AssertionResult sameLanes(m3dLanes actual, const float expected[4]) {
  const Lanes a = lanes(actual);
  for (int i = 0; i < 4; i++)
    if (!sameLane(a.v[i], expected[i]))
      return ::testing::AssertionFailure() << "lane " << i << " is " << describeFloat(a.v[i])
                                           << ", expected " << describeFloat(expected[i]);
  return ::testing::AssertionSuccess();
}

TEST(M3D_PATH, LoadStoreAndBroadcastsMoveBitsUnchanged) {
  Operands random(11);
  alignas(16) float buffer[16];
  for (int n = 0; n < kCases / 10; n++) {
    float* p = buffer + 1 + n % 8;  // unaligned as often as not
    random.fill(p, 4);
    const m3dLanes r = m3dLoad(p);
    ASSERT_TRUE(sameLanes(r, p)) << "m3dLoad / m3dStore, case " << n;
    const float s = random.next();
    const float splat[4] = {s, s, s, s};
    ASSERT_TRUE(sameLanes(m3dSplat(s), splat)) << "m3dSplat, case " << n;
    const m3dLanes lane[4] = {m3dSplatLane(r, 0), m3dSplatLane(r, 1), m3dSplatLane(r, 2),
                              m3dSplatLane(r, 3)};
    for (int k = 0; k < 4; k++) {
      const float expected[4] = {p[k], p[k], p[k], p[k]};
      ASSERT_TRUE(sameLanes(lane[k], expected)) << "m3dSplatLane " << k << ", case " << n;
    }
  }
  const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_TRUE(sameLanes(m3dZero(), zero));
  EXPECT_EQ(floatBits(lanes(m3dZero()).v[0]), 0u);
}

TEST(M3D_PATH, ProductAndSumRoundEachLaneInOperandOrder) {
  Operands random(12);
  for (int n = 0; n < kCases; n++) {
    float a[4], b[4], product[4], sum[4];
    random.fill(a, 4);
    random.fill(b, 4);
    if (n % 4 == 0) std::memcpy(b, a, sizeof a);  // NaN with NaN of the same kind
    for (int i = 0; i < 4; i++) product[i] = laneMul(a[i], b[i]), sum[i] = laneAdd(a[i], b[i]);
    ASSERT_TRUE(sameLanes(m3dMul(m3dLoad(a), m3dLoad(b)), product)) << "m3dMul, case " << n;
    ASSERT_TRUE(sameLanes(m3dAdd(m3dLoad(a), m3dLoad(b)), sum)) << "m3dAdd, case " << n;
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

// r * w[k], r first, for each k.
TEST(M3D_PATH, ProductByLaneKeepsTheGroupFirst) {
  Operands random(15);
  for (int n = 0; n < kCases / 4; n++) {
    float r[4], w[4];
    random.fill(r, 4);
    random.fill(w, 4);
    if (n % 4 == 0) {  // two quiet NaNs, told apart by sign and payload
      r[n / 4 % 4] = floatFromBits(0x7fc00001u);
      w[n / 16 % 4] = floatFromBits(0xffc00002u);
    }
    const m3dLanes rr = m3dLoad(r), ww = m3dLoad(w);
    const m3dLanes byLane[4] = {m3dMulLane<0>(rr, ww), m3dMulLane<1>(rr, ww), m3dMulLane<2>(rr, ww),
                                m3dMulLane<3>(rr, ww)};
    for (int k = 0; k < 4; k++) {
      float expected[4];
      for (int i = 0; i < 4; i++) expected[i] = laneMul(r[i], w[k]);
      ASSERT_TRUE(sameLanes(byLane[k], expected)) << "m3dMulLane " << k << ", case " << n;
    }
  }
}

// p[k] = r_k * s[k], the group first, for each k.
TEST(M3D_PATH, ProductsKeepTheGroupFirst) {
  Operands random(16);
  for (int n = 0; n < kCases / 4; n++) {
    float s[4], r[4][4];
    random.fill(s, 4);
    random.fill(&r[0][0], 16);
    if (n % 4 == 0) {  // two quiet NaNs, told apart by sign and payload
      r[n / 4 % 4][n / 16 % 4] = floatFromBits(0x7fc00001u);
      s[n / 4 % 4] = floatFromBits(0xffc00002u);
    }
    m3dLanes p[4];
    m3dProducts(s, m3dLoad(r[0]), m3dLoad(r[1]), m3dLoad(r[2]), m3dLoad(r[3]), p);
    for (int k = 0; k < 4; k++) {
      float expected[4];
      for (int i = 0; i < 4; i++) expected[i] = laneMul(r[k][i], s[k]);
      ASSERT_TRUE(sameLanes(p[k], expected)) << "m3dProducts " << k << ", case " << n;
    }
  }
}

// Lane i of both combinations: the sum from +0 over k of r_k[i] * s[k],
// products with the group first; sum + product, or product + sum.
TEST(M3D_PATH, CombinationsSumInTheirOrder) {
  Operands random(14);
  for (int n = 0; n < kCases / 4; n++) {
    float s[4], r[4][4], sumFirst[4], productFirst[4];
    random.fill(s, 4);
    random.fill(&r[0][0], 16);
    for (int i = 0; i < 4; i++) {
      float a = laneAdd(laneMul(r[0][i], s[0]), 0.0f), b = a;
      for (int k = 1; k < 4; k++) {
        a = laneAdd(a, laneMul(r[k][i], s[k]));
        b = laneAdd(laneMul(r[k][i], s[k]), b);
      }
      sumFirst[i] = a, productFirst[i] = b;
    }
    const m3dLanes r0 = m3dLoad(r[0]), r1 = m3dLoad(r[1]), r2 = m3dLoad(r[2]), r3 = m3dLoad(r[3]);
    ASSERT_TRUE(sameLanes(m3dCombineSumFirst(s, r0, r1, r2, r3), sumFirst)) << "case " << n;
    ASSERT_TRUE(sameLanes(m3dCombineProductFirst(s, r0, r1, r2, r3), productFirst)) << "case " << n;
  }
}

#if M3D_HAVE_AVX
// Eight lanes in, eight out: the AVX code stays in functions of its target.
M3D_AVX __attribute__((noinline)) void avxMulAdd8(const float* a, const float* b, float* product,
                                                  float* sum) {
  const __m256 x = _mm256_loadu_ps(a), y = _mm256_loadu_ps(b);
  _mm256_storeu_ps(product, m3dMul8(x, y));
  _mm256_storeu_ps(sum, m3dAdd8(x, y));
}
M3D_AVX __attribute__((noinline)) void avxMulAdd4Vex(const float* a, const float* b, float* product,
                                                     float* sum) {
  const __m128 x = _mm_loadu_ps(a), y = _mm_loadu_ps(b);
  _mm_storeu_ps(product, m3dMul4Vex(x, y));
  _mm_storeu_ps(sum, m3dAdd4Vex(x, y));
}
M3D_AVX __attribute__((noinline)) void avxProductPair(const float* b, const float (*a)[4],
                                                      float* out) {
  _mm256_storeu_ps(out, m3dProductPair(_mm256_loadu_ps(b), m3dBothHalves(a[0]), m3dBothHalves(a[1]),
                                       m3dBothHalves(a[2]), m3dBothHalves(a[3])));
}

class SimdAvx : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!__builtin_cpu_supports("avx")) GTEST_SKIP() << "the processor has no AVX";
  }
};

::testing::AssertionResult sameLanes8(const float actual[8], const float expected[8]) {
  for (int i = 0; i < 8; i++)
    if (!sameLane(actual[i], expected[i]))
      return ::testing::AssertionFailure() << "lane " << i << " is " << describeFloat(actual[i])
                                           << ", expected " << describeFloat(expected[i]);
  return ::testing::AssertionSuccess();
}

TEST_F(SimdAvx, ProductAndSumRoundEachLaneInOperandOrder) {
  Operands random(17);
  for (int n = 0; n < kCases / 2; n++) {
    float a[8], b[8], product[8], sum[8], expectedProduct[8], expectedSum[8];
    random.fill(a, 8);
    random.fill(b, 8);
    if (n % 4 == 0) std::memcpy(b, a, sizeof a);  // NaN with NaN of the same kind
    for (int i = 0; i < 8; i++)
      expectedProduct[i] = laneMul(a[i], b[i]), expectedSum[i] = laneAdd(a[i], b[i]);
    avxMulAdd8(a, b, product, sum);
    ASSERT_TRUE(sameLanes8(product, expectedProduct)) << "m3dMul8, case " << n;
    ASSERT_TRUE(sameLanes8(sum, expectedSum)) << "m3dAdd8, case " << n;
    avxMulAdd4Vex(a, b, product, sum);
    ASSERT_TRUE(sameLanes(m3dLoad(product), expectedProduct)) << "m3dMul4Vex, case " << n;
    ASSERT_TRUE(sameLanes(m3dLoad(sum), expectedSum)) << "m3dAdd4Vex, case " << n;
  }
}

// Groups i and i+1 of a product: lane j of group i + g is the sum from +0
// over k of a[k][j] * b[4g + k], each step sum + product.
TEST_F(SimdAvx, PairedCombinationsSumInTheirOrder) {
  Operands random(18);
  for (int n = 0; n < kCases / 4; n++) {
    float a[4][4], b[8], out[8], expected[8];
    random.fill(&a[0][0], 16);
    random.fill(b, 8);
    for (int g = 0; g < 2; g++) {
      for (int j = 0; j < 4; j++) {
        float sum = laneAdd(laneMul(a[0][j], b[4 * g]), 0.0f);
        for (int k = 1; k < 4; k++) sum = laneAdd(sum, laneMul(a[k][j], b[4 * g + k]));
        expected[4 * g + j] = sum;
      }
    }
    avxProductPair(b, a, out);
    ASSERT_TRUE(sameLanes8(out, expected)) << "m3dProductPair, case " << n;
  }
}
#endif

}  // namespace
