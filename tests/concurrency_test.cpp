// Every operation at once from many threads, each on its own matrices,
// vectors and streams: each thread's results must equal those computed
// alone. Run under ThreadSanitizer by CI.
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bits.h"
#include "reference.h"
#include "streams.h"

namespace {

// All results of one worker's run, as bytes.
std::string runEverything(uint32_t seed, int rounds) {
  // The seed alone fixes the inputs, so two runs with equal seeds can be compared byte for byte.
  HardFloats random(seed);
  std::string out;
  auto keep = [&out](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
  FILE* stream = temporaryStream();
  // Both runs could return this short text and agree; the size check in the test catches that.
  if (stream == nullptr) return "no temporary file";
  floatVector v;
  floatVectorInit(&v, 4);
  for (int n = 0; n < rounds; n++) {
    Matrix3D A, B, m;
    random.fill(A);
    random.fill(B);
    matrix3DInit(m);
    keep(m, sizeof m);
    matrix3DCopy(m, A);
    matrix3DMultiply(m, B);
    keep(m, sizeof m);
    // The product goes into B, whose first nine floats then serve as the 3x3 rotation below.
    matrix3DMultiplyInv(A, B);
    keep(B, sizeof B);
    for (int i = 0; i < 4; i++) v.data[i] = random.next();
    matrix3DMultiplyVector(&v, A);
    keep(v.data, 4 * sizeof(float));
    matrix3DInverse(A);
    keep(A, sizeof A);
    Array a{2, {3, 3, 0, 0, 0}, &B[0][0]};
    matrix3DFromRotationMatrix(m, a);
    // Odd rounds reset m to the identity first, even rounds keep the rotation.
    matrix3DTranslationSet(m, A[3][0], A[3][1], A[3][2], n % 2);
    keep(m, sizeof m);
    // Each round writes over the file from its start.
    std::rewind(stream);
    matrix3DFileWrite(stream, A);
    matrix3DFileFormat(stream);
    matrix3DFileRead(stream, m);
    keep(m, sizeof m);
  }
  floatVectorFree(&v);
  std::fclose(stream);
  return out;
}

TEST(Concurrency, EveryOperationFromManyThreadsGivesTheResultsComputedAlone) {
  M3D_SKIP_WITHOUT_THREADS();
  const int threads = 8, rounds = 300;
  // Sized before the threads start, so each one writes only its own string and needs no lock.
  std::vector<std::string> alone(threads), together(threads);
  for (int t = 0; t < threads; t++) alone[t] = runEverything(100 + t, rounds);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; t++)
    workers.emplace_back([&, t] { together[t] = runEverything(100 + t, rounds); });
  // No result may be read before its thread has ended.
  for (auto& w : workers) w.join();
  for (int t = 0; t < threads; t++) {
    // A full run keeps 400 bytes a round, 120000 in all.
    ASSERT_GT(alone[t].size(), 1000u);
    EXPECT_TRUE(alone[t] == together[t]) << "thread " << t;
  }
}

}  // namespace
