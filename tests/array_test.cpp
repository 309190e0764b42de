// The array calls against the one-at-a-time functions, bit for bit: points,
// directions and 4-vectors against matrix3DMultiplyVector, the many
// products against matrix3DMultiply. Inputs rich in signed zeros,
// subnormals, infinities and NaNs with payloads (quiet and signalling), at
// aligned and unaligned starts, counts around every block size, separate
// and in place; the floats after the last output must stay as they were.
// Each kernel (SSE2, AVX, AVX-512, portable) runs this in its own build.
// Where every path pins the operand order of each product and sum (x86,
// aarch64, and the one-lane path on 32-bit ARM, s390x and POWER; RISC-V
// has no payloads) the bits match to the NaN payload; elsewhere
// (WebAssembly) the one-lane path leaves the order to the compiler: a NaN
// is checked to be where one belongs.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "arch_facts.h"
#include "bits.h"
#include "reference.h"

namespace {

const size_t kCounts[] = {0, 1, 2, 7, 8, 15, 16, 17, 1000};
const size_t kMaxCount = 1000;
const float kGuard = floatFromBits(0x7fa5a5a5u);  // a signalling NaN nothing computes

// Values whose bits decide a result: each NaN's payload, sign and kind.
const uint32_t kSpecials[] = {0x00000000u, 0x80000000u, 0x00000001u, 0x80000001u, 0x007fffffu,
                              0x807fffffu, 0x00800000u, 0x3f800000u, 0xbf800000u, 0x7f7fffffu,
                              0xff7fffffu, 0x7f800000u, 0xff800000u, 0x7fc00000u, 0xffc00000u,
                              0x7fc12345u, 0xffc54321u, 0x7f800001u, 0xff812345u, 0x7fa00000u,
                              0x3f800800u, 0x4b800001u, 0x1f800000u, 0x5f000000u};

// The input floats: specials first, then hard random ones, specials again
// every few values.
std::vector<float> inputFloats(size_t n, uint32_t seed) {
  HardFloats random(seed);
  std::vector<float> v(n);
  const size_t specials = sizeof kSpecials / sizeof kSpecials[0];
  for (size_t i = 0; i < n; i++) {
    v[i] =
        (i < specials || i % 5 == 0) ? floatFromBits(kSpecials[(i * 7) % specials]) : random.next();
  }
  return v;
}

struct NamedMatrix {
  const char* name;
  Matrix3D m;
};

// Matrices with the cases that pick a NaN: a signalling NaN translation
// (quieted by the product with w = 1), an infinite one (inf * 0 for
// directions), NaN rotation elements meeting NaN coordinates (on the
// diagonal, each the only NaN of its image coordinate, so that a product's
// operand order shows), and random hard ones.
std::vector<NamedMatrix> testMatrices() {
  std::vector<NamedMatrix> ms(11);
  ms[0].name = "sequence";
  matrixSequence(ms[0].m);
  ms[1].name = "nan_translation";
  matrix3DInit(ms[1].m);
  ms[1].m[3][0] = floatFromBits(0x7f812345u);
  ms[1].m[3][1] = floatFromBits(0xffc00abcu);
  ms[1].m[3][2] = -kInf;
  ms[2].name = "nan_rotation";
  matrixFromList(ms[2].m,
                 {floatFromBits(0x7fc00001u), -0.0f, 0x1p-149f, 0, floatFromBits(0xff800002u), 1,
                  kInf, 0, -0.0f, 0x1p100f, floatFromBits(0x7fd00003u), 0, -0.0f, -0.0f, -0.0f, 1});
  ms[3].name = "nan_diagonal";
  matrixFromList(ms[3].m, {floatFromBits(0x7fc00011u), 2, 3, 0, 4, floatFromBits(0xff800022u), 5, 0,
                           -6, 7, floatFromBits(0x7fe00033u), 0, 1, -2, 3, 1});
  HardFloats random(777);
  for (size_t i = 4; i < ms.size(); i++) {
    ms[i].name = "hard";
    random.fill(ms[i].m);
  }
  return ms;
}

// An array of n floats starting `offset` floats past a 64-byte boundary,
// followed by guards.
struct Buffer {
  std::vector<float> storage;
  float* data;
  size_t n;
  Buffer(size_t n_, size_t offset) : storage(n_ + offset + 32, kGuard), n(n_) {
    uintptr_t p = reinterpret_cast<uintptr_t>(storage.data());
    const size_t skip = ((64 - p % 64) % 64) / sizeof(float) + offset;
    data = storage.data() + skip;
  }
  ::testing::AssertionResult guardsKept() const {
    for (size_t i = n; i < n + 16; i++) {
      if (floatBits(data[i]) != floatBits(kGuard))
        return ::testing::AssertionFailure() << "float " << i << " after the array was written";
    }
    for (const float* p = storage.data(); p < data; p++) {
      if (floatBits(*p) != floatBits(kGuard))
        return ::testing::AssertionFailure() << "a float before the array was written";
    }
    return ::testing::AssertionSuccess();
  }
};

::testing::AssertionResult sameFloats(const float* actual, const float* expected, size_t n) {
  for (size_t i = 0; i < n; i++) {
    if (!sameFloat(actual[i], expected[i], kLibraryNan)) {
      return ::testing::AssertionFailure() << "float " << i << " is " << describeFloat(actual[i])
                                           << ", expected " << describeFloat(expected[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

// The one-at-a-time image of in (count elements of `size` floats, w the
// fourth element for size 3).
std::vector<float> oneAtATime(Matrix3D m, const float* in, size_t count, int size, float w) {
  std::vector<float> out(count * size);
  floatVector v;
  floatVectorInit(&v, 4);
  for (size_t n = 0; n < count; n++) {
    for (int k = 0; k < 4; k++) v.data[k] = k < size ? in[n * size + k] : w;
    matrix3DMultiplyVector(&v, m);
    for (int k = 0; k < size; k++) out[n * size + k] = v.data[k];
  }
  floatVectorFree(&v);
  return out;
}

typedef void (*ArrayCall)(Matrix3D, const float*, float*, size_t);
struct VectorCall {
  const char* name;
  ArrayCall call;
  int size;
  float w;
};
const VectorCall kVectorCalls[] = {
    {"matrix3DMultiplyPoints", matrix3DMultiplyPoints, 3, 1.0f},
    {"matrix3DMultiplyDirections", matrix3DMultiplyDirections, 3, 0.0f},
    {"matrix3DMultiplyVectors", matrix3DMultiplyVectors, 4, 0.0f}};

TEST(ArrayCalls, MapAsOneAtATimeBitForBit) {
  std::vector<NamedMatrix> matrices = testMatrices();
  const std::vector<float> input = inputFloats(4 * kMaxCount, 20261226);
  for (const VectorCall& f : kVectorCalls) {
    for (NamedMatrix& nm : matrices) {
      Matrix3D m;
      matrix3DCopy(m, nm.m);
      for (size_t count : kCounts) {
        const size_t n = count * f.size;
        const std::vector<float> expected = oneAtATime(m, input.data(), count, f.size, f.w);
        for (size_t offset : {0, 1, 3}) {
          for (bool inPlace : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << f.name << " " << nm.name << " count " << count << " offset " << offset
                         << (inPlace ? " in place" : ""));
            Buffer in(n, offset), out(n, offset == 0 ? 2 : 0);
            std::memcpy(in.data, input.data(), n * sizeof(float));
            Buffer& target = inPlace ? in : out;
            f.call(m, in.data, target.data, count);
            EXPECT_TRUE(sameFloats(target.data, expected.data(), n));
            EXPECT_TRUE(target.guardsKept());
            if (!inPlace) {
              EXPECT_TRUE(sameFloats(in.data, input.data(), n)) << "input changed";
            }
            Matrix3D unchanged;
            matrix3DCopy(unchanged, nm.m);
            EXPECT_MATRIX_BITS(m, unchanged);
          }
        }
      }
    }
  }
}

// Matrices from the input floats, specials and NaN payloads included.
std::vector<float> matrixFloats(size_t count, uint32_t seed) {
  return inputFloats(16 * count, seed);
}
Matrix3D* asMatrices(float* p) { return reinterpret_cast<Matrix3D*>(p); }

TEST(ArrayCalls, ManyProductsAsMatrix3DMultiply) {
  const std::vector<float> a = matrixFloats(kMaxCount, 11), b = matrixFloats(kMaxCount, 12);
  for (size_t count : kCounts) {
    std::vector<float> expected(16 * count);
    for (size_t n = 0; n < count; n++) {
      Matrix3D p;
      std::memcpy(p, &a[16 * n], sizeof p);
      matrix3DMultiply(p, *asMatrices(const_cast<float*>(&b[16 * n])));
      std::memcpy(&expected[16 * n], p, sizeof p);
    }
    for (size_t offset : {0, 1}) {
      for (int target = 0; target < 3; target++) {  // separate, out = A, out = B
        SCOPED_TRACE(::testing::Message() << "count " << count << " offset " << offset << " out "
                                          << "-AB"[target]);
        Buffer A(16 * count, offset), B(16 * count, 1 - offset), out(16 * count, 0);
        std::memcpy(A.data, a.data(), 16 * count * sizeof(float));
        std::memcpy(B.data, b.data(), 16 * count * sizeof(float));
        Buffer& o = target == 0 ? out : target == 1 ? A : B;
        matrix3DMultiplyMany(asMatrices(o.data), asMatrices(A.data), asMatrices(B.data), count);
        EXPECT_TRUE(sameFloats(o.data, expected.data(), 16 * count));
        EXPECT_TRUE(o.guardsKept());
      }
    }
  }
}

TEST(ArrayCalls, OneParentManyChildrenAsMatrix3DMultiply) {
  const std::vector<float> a = matrixFloats(4, 21), b = matrixFloats(kMaxCount, 22);
  for (size_t parent = 0; parent < 4; parent++) {
    Matrix3D A;
    std::memcpy(A, &a[16 * parent], sizeof A);
    for (size_t count : kCounts) {
      std::vector<float> expected(16 * count);
      for (size_t n = 0; n < count; n++) {
        Matrix3D p;
        matrix3DCopy(p, A);
        matrix3DMultiply(p, *asMatrices(const_cast<float*>(&b[16 * n])));
        std::memcpy(&expected[16 * n], p, sizeof p);
      }
      for (size_t offset : {0, 1}) {
        for (bool inPlace : {false, true}) {
          SCOPED_TRACE(::testing::Message()
                       << "parent " << parent << " count " << count << " offset " << offset
                       << (inPlace ? " in place" : ""));
          Buffer B(16 * count, offset), out(16 * count, 1 - offset);
          std::memcpy(B.data, b.data(), 16 * count * sizeof(float));
          Buffer& o = inPlace ? B : out;
          matrix3DMultiplyEach(asMatrices(o.data), A, asMatrices(B.data), count);
          EXPECT_TRUE(sameFloats(o.data, expected.data(), 16 * count));
          EXPECT_TRUE(o.guardsKept());
        }
      }
    }
  }
}

// The parent is read once: composing it with children that include the
// parent itself, in place, uses its value from before the call.
TEST(ArrayCalls, EachReadsTheParentBeforeWriting) {
  std::vector<float> b = matrixFloats(3, 31);
  Matrix3D* B = asMatrices(b.data());
  Matrix3D parent;
  matrix3DCopy(parent, B[0]);
  std::vector<float> expected(48);
  for (int n = 0; n < 3; n++) {
    Matrix3D p;
    matrix3DCopy(p, parent);
    matrix3DMultiply(p, B[n]);
    std::memcpy(&expected[16 * n], p, sizeof p);
  }
  matrix3DMultiplyEach(B, B[0], B, 3);
  EXPECT_TRUE(sameFloats(b.data(), expected.data(), 48));
}

// Outputs of 16 MiB and more go past the caches (non-temporal stores, after
// a few points that align them): the same bits there, at every start, and
// in place (plain stores).
TEST(ArrayCalls, LargeArraysAsOneAtATime) {
#if !(defined(__x86_64__) || defined(__i386__))
  GTEST_SKIP() << "non-temporal stores are x86 only: large arrays take the blocks tested above";
#endif
  const size_t count = (size_t{16} << 20) / 12 + 21;
  Matrix3D m;
  HardFloats random(99);
  random.fill(m);
  const std::vector<float> input = inputFloats(3 * count, 5);
  const std::vector<float> expected = oneAtATime(m, input.data(), count, 3, 1.0f);
  for (size_t offset : {0, 1, 2, 3}) {
    SCOPED_TRACE(::testing::Message() << "offset " << offset);
    Buffer in(3 * count, 0), out(3 * count, offset);
    std::memcpy(in.data, input.data(), input.size() * sizeof(float));
    matrix3DMultiplyPoints(m, in.data, out.data, count);
    EXPECT_TRUE(sameFloats(out.data, expected.data(), 3 * count));
    EXPECT_TRUE(out.guardsKept());
  }
  Buffer in(3 * count, 1);
  std::memcpy(in.data, input.data(), input.size() * sizeof(float));
  matrix3DMultiplyPoints(m, in.data, in.data, count);
  EXPECT_TRUE(sameFloats(in.data, expected.data(), 3 * count));

  const size_t products = (size_t{16} << 20) / sizeof(Matrix3D) + 3;
  const std::vector<float> b = matrixFloats(products, 6);
  std::vector<float> each(16 * products), many(16 * products);
  for (size_t n = 0; n < products; n++) {
    Matrix3D p;
    matrix3DCopy(p, m);
    matrix3DMultiply(p, *asMatrices(const_cast<float*>(&b[16 * n])));
    std::memcpy(&each[16 * n], p, sizeof p);
    std::memcpy(p, &b[16 * n], sizeof p);
    matrix3DMultiply(p, m);
    std::memcpy(&many[16 * n], p, sizeof p);
  }
  for (size_t offset : {0, 1, 4}) {  // 16-byte aligned, not, and 64-byte aligned or not
    SCOPED_TRACE(::testing::Message() << "products, offset " << offset);
    Buffer B(16 * products, 0), out(16 * products, offset);
    std::memcpy(B.data, b.data(), b.size() * sizeof(float));
    matrix3DMultiplyEach(asMatrices(out.data), m, asMatrices(B.data), products);
    EXPECT_TRUE(sameFloats(out.data, each.data(), 16 * products));
    EXPECT_TRUE(out.guardsKept());
    std::vector<float> same(16 * products);
    for (size_t n = 0; n < products; n++) std::memcpy(&same[16 * n], m, sizeof(Matrix3D));
    matrix3DMultiplyMany(asMatrices(out.data), asMatrices(B.data), asMatrices(same.data()),
                         products);
    EXPECT_TRUE(sameFloats(out.data, many.data(), 16 * products));
    EXPECT_TRUE(out.guardsKept());
  }
}

// Count 0 uses no pointer: null arrays are fine.
TEST(ArrayCalls, CountZeroDoesNothing) {
  matrix3DMultiplyPoints(nullptr, nullptr, nullptr, 0);
  matrix3DMultiplyDirections(nullptr, nullptr, nullptr, 0);
  matrix3DMultiplyVectors(nullptr, nullptr, nullptr, 0);
  matrix3DMultiplyMany(nullptr, nullptr, nullptr, 0);
  matrix3DMultiplyEach(nullptr, nullptr, nullptr, 0);
  Matrix3D m;
  matrixSequence(m);
  float p[3] = {1, 2, 3};
  matrix3DMultiplyPoints(m, p, p, 0);
  EXPECT_FLOAT_BITS(p[0], 1.0f);
}

// A count whose bytes overflow size_t, and a null array with a count: one
// line on standard error, exit status 1, nothing written.
TEST(ArrayCallsDeathTest, RefuseCountsThatOverflowAndNullArrays) {
  Matrix3D m;
  matrixSequence(m);
  static float p[4];
  const size_t huge3 = SIZE_MAX / (3 * sizeof(float)) + 1;
  const size_t huge4 = SIZE_MAX / (4 * sizeof(float)) + 1;
  const size_t huge16 = SIZE_MAX / sizeof(Matrix3D) + 1;
  Matrix3D* ms = asMatrices(p);
  M3D_EXPECT_EXIT(matrix3DMultiplyPoints(m, p, p, huge3), ::testing::ExitedWithCode(1),
                  "^Count .* is too large in matrix3DMultiplyPoints: its bytes overflow "
                  "size_t\n$");
  M3D_EXPECT_EXIT(matrix3DMultiplyDirections(m, p, p, SIZE_MAX), ::testing::ExitedWithCode(1),
                  "too large in matrix3DMultiplyDirections");
  M3D_EXPECT_EXIT(matrix3DMultiplyVectors(m, p, p, huge4), ::testing::ExitedWithCode(1),
                  "too large in matrix3DMultiplyVectors");
  M3D_EXPECT_EXIT(matrix3DMultiplyMany(ms, ms, ms, huge16), ::testing::ExitedWithCode(1),
                  "too large in matrix3DMultiplyMany");
  M3D_EXPECT_EXIT(matrix3DMultiplyEach(ms, m, ms, huge16), ::testing::ExitedWithCode(1),
                  "too large in matrix3DMultiplyEach");
  M3D_EXPECT_EXIT(matrix3DMultiplyPoints(m, nullptr, p, 1), ::testing::ExitedWithCode(1),
                  "^Null array in matrix3DMultiplyPoints\n$");
  M3D_EXPECT_EXIT(matrix3DMultiplyEach(ms, m, nullptr, 2), ::testing::ExitedWithCode(1),
                  "^Null array in matrix3DMultiplyEach\n$");
}

// The message gives the count in full, SIZE_MAX's twenty digits on 64 bits.
TEST(ArrayCallsDeathTest, OverflowMessageNamesTheCount) {
  char expected[64];
  std::snprintf(expected, sizeof expected, "Count %llu is too large",
                static_cast<unsigned long long>(SIZE_MAX));
  Matrix3D m;
  matrixSequence(m);
  static float p[3];
  M3D_EXPECT_EXIT(matrix3DMultiplyPoints(m, p, p, SIZE_MAX), ::testing::ExitedWithCode(1),
                  expected);
}

}  // namespace
