// The float-vector module keeps a few small blocks per thread for reuse.
// Whatever it reuses, live vectors never share storage, a vector may be
// freed by another thread than the one that made it, and a thread's blocks
// go back to the heap when it ends (the sanitizer and valgrind runs of CI
// report any that do not; on Windows the heap is asked).
#include <algorithm>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "bits.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <malloc.h>  // _get_heap_handle
#include <windows.h>
#endif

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

#if defined(_WIN32) && !defined(_DEBUG)
// Whether `block` is a block the C runtime's heap has handed out and not
// taken back.
bool heapHolds(const float* block) {
  return HeapValidate(reinterpret_cast<HANDLE>(_get_heap_handle()), 0, block) != 0;
}

// Fills the calling thread's (or fiber's) spare blocks and checks that they
// are kept, not freed, and reused; `kept` gets their addresses.
void keepBlocks(std::vector<const float*>* kept) {
  floatVector v[8];
  for (floatVector& each : v) floatVectorInit(&each, 4);
  for (const floatVector& each : v) kept->push_back(each.data);
  for (floatVector& each : v) floatVectorFree(&each);
  for (const float* block : *kept) EXPECT_TRUE(heapHolds(block)) << block;
  floatVector again;
  floatVectorInit(&again, 2);
  EXPECT_NE(std::find(kept->begin(), kept->end(), again.data), kept->end());
  floatVectorFree(&again);
}

struct FiberRun {
  void* caller;
  std::vector<const float*>* kept;
};

void WINAPI fiberKeepsBlocks(void* data) {
  FiberRun* run = static_cast<FiberRun*>(data);
  keepBlocks(run->kept);
  SwitchToFiber(run->caller);  // never resumed: deleted
}
#endif

// The release at a thread's end (and on Windows, at a fiber's deletion)
// gives every kept block back.
TEST(FloatVector, SpareBlocksGoBackToTheHeapWhenTheirThreadEnds) {
#if !defined(_WIN32)
  GTEST_SKIP() << "Windows' heap is asked; elsewhere the sanitizer and valgrind runs report leaks";
#elif defined(_DEBUG)
  GTEST_SKIP() << "the debug C runtime's blocks do not start where the heap's do";
#else
  std::vector<const float*> kept;
  std::thread([&kept] { keepBlocks(&kept); }).join();
  ASSERT_EQ(kept.size(), 8u);
  for (const float* block : kept) EXPECT_FALSE(heapHolds(block)) << block;

  std::vector<const float*> keptByFiber;
  std::thread([&keptByFiber] {
    FiberRun run = {ConvertThreadToFiber(nullptr), &keptByFiber};
    ASSERT_NE(run.caller, nullptr);
    void* fiber = CreateFiber(0, fiberKeepsBlocks, &run);
    ASSERT_NE(fiber, nullptr);
    SwitchToFiber(fiber);
    for (const float* block : keptByFiber) EXPECT_TRUE(heapHolds(block)) << block;
    DeleteFiber(fiber);  // the fiber's release runs here, before its thread ends
    for (const float* block : keptByFiber) EXPECT_FALSE(heapHolds(block)) << block;
    ConvertFiberToThread();
  }).join();
  EXPECT_EQ(keptByFiber.size(), 8u);
#endif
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
#endif
#if defined(_WIN32)
#define KEPT_BLOCK "\\w+"  // msvcrt's %p: the digits alone (and a simpler regex)
#else
#define KEPT_BLOCK "0x[0-9a-f]+"
#endif
  M3D_EXPECT_DEATH(freeTwice(),
                   "floatVectorFree: storage " KEPT_BLOCK " freed twice \\(double free\\)");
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
