// The float-vector module keeps a few small blocks per thread for reuse.
// Whatever it reuses, live vectors never share storage, a vector may be
// freed by another thread than the one that made it, and a thread's blocks
// go back to the heap when it ends (the sanitizer and valgrind runs of CI
// report any that do not).
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "bits.h"

namespace {

// Makes `count` vectors of `size`, fills each with its own values, checks
// them all while every one is live, and frees them in an interleaved order.
void holdMany(int count, long size, float tag) {
  std::vector<floatVector> held(static_cast<size_t>(count));
  for (int n = 0; n < count; n++) {
    floatVectorInit(&held[n], size);
    ASSERT_EQ(held[n].size, static_cast<unsigned long>(size));
    ASSERT_NE(held[n].data, nullptr);
    for (long i = 0; i < size; i++) held[n].data[i] = tag + 16.0f * n + i;
  }
  for (int n = 0; n < count; n++)
    for (long i = 0; i < size; i++) ASSERT_EQ(held[n].data[i], tag + 16.0f * n + i);
  for (int n = 0; n < count; n += 2) floatVectorFree(&held[n]);
  for (int n = 1; n < count; n += 2) floatVectorFree(&held[n]);
  for (const floatVector& v : held) {
    EXPECT_EQ(v.data, nullptr);
    EXPECT_EQ(v.size, 0u);
  }
}

TEST(FloatVector, LiveVectorsOfEverySmallSizeNeverShareStorage) {
  for (long size = 0; size <= 5; size++) holdMany(40, size, static_cast<float>(size));
  holdMany(3, 1000, 0.5f);
}

TEST(FloatVector, ReusedStorageServesAnySmallSize) {
  floatVector v;
  for (int round = 0; round < 100; round++) {
    const long size = round % 5;  // 0..4, each from a block another size gave back
    floatVectorInit(&v, size);
    for (long i = 0; i < size; i++) v.data[i] = static_cast<float>(i);
    for (long i = 0; i < size; i++) ASSERT_EQ(v.data[i], static_cast<float>(i));
    floatVectorFree(&v);
  }
}

TEST(Concurrency, FloatVectorsMadeInOneThreadAndFreedInAnother) {
  M3D_SKIP_WITHOUT_THREADS();
  const int threads = 8, perThread = 64;
  std::vector<std::vector<floatVector>> made(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; t++)
    workers.emplace_back([&made, t] {
      for (int n = 0; n < perThread; n++) {
        floatVector v;
        floatVectorInit(&v, 4);
        for (int i = 0; i < 4; i++) v.data[i] = static_cast<float>(1000 * t + 4 * n + i);
        made[t].push_back(v);
        floatVector scratch;  // reused blocks too, before the thread ends
        floatVectorInit(&scratch, 4);
        floatVectorFree(&scratch);
      }
    });
  for (auto& w : workers) w.join();  // the makers have ended
  workers.clear();
  for (int t = 0; t < threads; t++)
    workers.emplace_back([&made, t] {
      for (int n = 0; n < perThread; n++) {
        floatVector& v = made[(t + 1) % threads][n];
        for (int i = 0; i < 4; i++)
          EXPECT_EQ(v.data[i], static_cast<float>(1000 * ((t + 1) % threads) + 4 * n + i));
        floatVectorFree(&v);
      }
      holdMany(20, 4, static_cast<float>(t));
    });
  for (auto& w : workers) w.join();
}

TEST(Concurrency, VectorTransformsInThreadsThatComeAndGo) {
  M3D_SKIP_WITHOUT_THREADS();
  Matrix3D m;
  matrixSequence(m);
  for (int wave = 0; wave < 4; wave++) {
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; t++)
      workers.emplace_back([&m] {
        for (int n = 0; n < 200; n++) {
          float data[4] = {1, 2, 3, 1};
          floatVector v = {4, data};
          matrix3DMultiplyVector(&v, m);
          const float expected[4] = {51, 58, 65, 72};
          for (int i = 0; i < 4; i++) ASSERT_EQ(data[i], expected[i]);
        }
      });
    for (auto& w : workers) w.join();
  }
}

}  // namespace

// A kept block freed a second time (through a copy of the record) would go
// to two later vectors; debug and sanitizer builds report it, and under
// AddressSanitizer a kept block is poisoned, so that using it is reported.
#if defined(__SANITIZE_ADDRESS__)
#define TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_ASAN 1
#endif
#endif

namespace {

void freeTwice() {
  floatVector v;
  floatVectorInit(&v, 4);
  floatVector copy = v;
  floatVectorFree(&v);
  floatVectorFree(&copy);
}

}  // namespace

TEST(FloatVectorDeathTest, SecondFreeOfAKeptBlockIsReported) {
#if defined(NDEBUG) && !defined(TEST_ASAN)
  GTEST_SKIP() << "checked in debug and AddressSanitizer builds only";
#elif defined(_WIN32)
  GTEST_SKIP() << "no blocks are kept on Windows";
#endif
  M3D_EXPECT_DEATH(freeTwice(),
                   "floatVectorFree: storage 0x[0-9a-f]+ freed twice \\(double free\\)");
}

TEST(FloatVectorDeathTest, UseOfAKeptBlockIsReported) {
#ifndef TEST_ASAN
  GTEST_SKIP() << "AddressSanitizer builds only";
#endif
  M3D_EXPECT_DEATH(
      {
        floatVector v;
        floatVectorInit(&v, 4);
        volatile float* stale = v.data;
        floatVectorFree(&v);
        stale[1] = 1.0f;
      },
      "use-after-poison");
}

// A negative size is refused before anything is allocated, also where long
// and unsigned long have 32 bits (Windows), where it once passed as a huge one.
TEST(FloatVectorDeathTest, NegativeSizeIsRefused) {
  for (long size : {-1L, LONG_MIN}) {
    M3D_EXPECT_EXIT(
        {
          floatVector v;
          floatVectorInit(&v, size);
        },
        ::testing::ExitedWithCode(1),
        ::testing::Eq("Vector size is invalid in floatVectorInit: " + std::to_string(size) + "\n"));
  }
}
