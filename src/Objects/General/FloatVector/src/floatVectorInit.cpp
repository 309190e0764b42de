// Storage for float vectors, from the C heap. Vectors of up to four floats
// (the vector transform takes one per call) reuse blocks that each thread
// keeps: a malloc/free pair costs several times the arithmetic it serves.
#include "FloatVector.h"

#include <pthread.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Failures stay out of line, so the common path needs no stack frame.
[[noreturn]] __attribute__((noinline, cold)) void vectorFailure(const char* format, long size) {
  std::fprintf(stderr, format, size);
  std::exit(1);
}

const unsigned long kMaxElements = SIZE_MAX / sizeof(float);

// Every block holds at least this many floats, so any freed block can serve
// any small vector, whatever its record's size says.
const unsigned long kSmall = 4;
const int kKept = 8;  // blocks kept per thread

// A thread's spare blocks. Plain thread-local data (no constructor, no
// destructor, so C programs need no C++ runtime); the blocks go back to the
// heap through a pthread key's destructor when the thread ends.
enum CacheState : int { kUnused = 0, kActive, kOff };
struct BlockCache {
  int state;
  int count;
  float* blocks[kKept];
};
__thread BlockCache tCache;

pthread_once_t gKeyOnce = PTHREAD_ONCE_INIT;
pthread_key_t gKey;
bool gKeyMade = false;

void releaseBlocks(void* cache) {
  BlockCache* c = static_cast<BlockCache*>(cache);
  while (c->count > 0) std::free(c->blocks[--c->count]);
  c->state = kOff;  // a later vector of this thread uses the heap directly
}

void makeKey() { gKeyMade = pthread_key_create(&gKey, releaseBlocks) == 0; }

// The calling thread's cache, or null when blocks cannot be kept (the key
// could not be made, or the thread is ending).
__attribute__((noinline)) BlockCache* startCache() {
  BlockCache* c = &tCache;
  pthread_once(&gKeyOnce, makeKey);
  c->state = gKeyMade && pthread_setspecific(gKey, c) == 0 ? kActive : kOff;
  return c->state == kActive ? c : nullptr;
}

inline BlockCache* threadCache() {
#if defined(_WIN32)
  // mingw's thread-local data is emulated and may be freed before the key's
  // destructor runs at thread end (heap corruption): no cache there.
  return nullptr;
#endif
  BlockCache* c = &tCache;
  if (__builtin_expect(c->state == kActive, 1)) return c;
  return c->state == kUnused ? startCache() : nullptr;
}

}  // namespace

extern "C" floatVector* floatVectorInit(floatVector* vector, long size) {
  // A negative size converts to a huge one and fails the same check.
  if (static_cast<unsigned long>(size) > kMaxElements) {
    vectorFailure("Vector size is invalid in floatVectorInit: %ld\n", size);
  }
  vector->size = static_cast<unsigned long>(size);
  const unsigned long elements = vector->size > kSmall ? vector->size : kSmall;
  if (elements == kSmall) {
    BlockCache* c = threadCache();
    if (c != nullptr && c->count > 0) {
      vector->data = c->blocks[--c->count];
      return vector;
    }
  }
  float* data = static_cast<float*>(std::malloc(elements * sizeof(float)));
  if (data == nullptr) {
    vectorFailure("Cannot allocate %ld floats in floatVectorInit\n",
                  static_cast<long>(vector->size));
  }
  vector->data = data;
  return vector;
}

extern "C" void floatVectorFree(floatVector* vector) {
  float* data = vector->data;
  const unsigned long size = vector->size;
  vector->data = nullptr;
  vector->size = 0;
  if (data != nullptr && size <= kSmall) {
    BlockCache* c = threadCache();
    if (c != nullptr && c->count < kKept) {
      c->blocks[c->count++] = data;
      return;
    }
  }
  std::free(data);  // last, so that it is a tail call
}
