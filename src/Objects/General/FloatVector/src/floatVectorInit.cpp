// Storage for float vectors, from the C heap. Vectors of up to four floats
// (the vector transform takes one per call) reuse blocks that each thread
// keeps: a malloc/free pair costs several times the arithmetic it serves.
#include "FloatVector.h"

#include <pthread.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Under AddressSanitizer the kept blocks are poisoned: the heap never sees
// them freed, so a use after free or a second free would go unnoticed.
#if defined(__SANITIZE_ADDRESS__)
#define FLOAT_VECTOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLOAT_VECTOR_ASAN 1
#endif
#endif
#ifdef FLOAT_VECTOR_ASAN
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif
// A second free of a kept block is reported in debug and sanitizer builds.
#if !defined(NDEBUG) || defined(FLOAT_VECTOR_ASAN)
#define FLOAT_VECTOR_CHECK_DOUBLE_FREE 1
#endif

namespace {

// Failures stay out of line, so the common path needs no stack frame.
[[noreturn]] __attribute__((noinline, cold)) void vectorFailure(const char* format, long size) {
  std::fprintf(stderr, format, size);
  std::exit(1);
}

// At most what size_t counts in bytes and long holds (32 bits on Windows):
// a negative size, converted, is always beyond it.
const unsigned long kMaxElements = SIZE_MAX / sizeof(float) < static_cast<unsigned long>(LONG_MAX)
                                       ? static_cast<unsigned long>(SIZE_MAX / sizeof(float))
                                       : static_cast<unsigned long>(LONG_MAX);

// Every block holds at least this many floats, so any freed block can serve
// any small vector, whatever its record's size says.
const unsigned long kSmall = 4;
const int kKept = 8;  // blocks kept per thread

// A thread's spare blocks. Plain thread-local data (no constructor, no
// destructor, so C programs need no C++ runtime); the blocks go back to the
// heap when the thread ends, through a release registered on its first use.
enum CacheState : int { kUnused = 0, kActive, kOff };
struct BlockCache {
  int state;
  int count;
  float* blocks[kKept];
};
__thread BlockCache tCache;

// Blocks go into and out of a cache poisoned (under AddressSanitizer).
void keep(BlockCache* c, float* block) {
  ASAN_POISON_MEMORY_REGION(block, kSmall * sizeof(float));
  c->blocks[c->count++] = block;
}

float* take(BlockCache* c) {
  float* block = c->blocks[--c->count];
  ASAN_UNPOISON_MEMORY_REGION(block, kSmall * sizeof(float));
  return block;
}

void releaseBlocks(void* cache) {
  BlockCache* c = static_cast<BlockCache*>(cache);
  while (c->count > 0) std::free(take(c));
  c->state = kOff;  // a later vector of this thread uses the heap directly
}

#ifdef FLOAT_VECTOR_CHECK_DOUBLE_FREE
// A block that is kept already: poisoned (in any thread's cache), or
// without the sanitizer, in this thread's cache.
bool isKept(const BlockCache* c, const float* block) {
#ifdef FLOAT_VECTOR_ASAN
  (void)c;
  return __asan_address_is_poisoned(block) != 0;
#else
  for (int i = 0; i < c->count; i++)
    if (c->blocks[i] == block) return true;
  return false;
#endif
}

[[noreturn]] __attribute__((noinline, cold)) void doubleFree(const float* block) {
  std::fprintf(stderr, "floatVectorFree: storage %p freed twice (double free)\n",
               static_cast<const void*>(block));
  std::abort();  // a fault of the program: where it happened matters
}
#endif

// The release is a pthread key's destructor (winpthreads too). The key is
// deleted when this code is unloaded (a module closed with dlclose) or the
// program ends, so that no thread ending later calls into unmapped code and
// no load keeps a key. A thread alive at the unload loses its few spare
// blocks (kKept small ones at most). C++'s thread_local destructors (glibc's
// __cxa_thread_atexit_impl) would keep the module mapped instead, but end
// the process when memory is short at a thread's first vector. (Without
// pthreads, as with MSVC, the same shape is FlsAlloc with this destructor,
// and FlsFree at unload.)
pthread_once_t gKeyOnce = PTHREAD_ONCE_INIT;
pthread_key_t gKey;
// An unload may race a thread's first vector. (An int: RISC-V has no one-byte
// atomic exchange, and GCC would call libatomic for a bool.)
std::atomic<int> gKeyMade{0};

void makeKey() { gKeyMade.store(pthread_key_create(&gKey, releaseBlocks) == 0 ? 1 : 0); }

bool releaseAtThreadEnd(BlockCache* c) {
  pthread_once(&gKeyOnce, makeKey);
  return gKeyMade.load() != 0 && pthread_setspecific(gKey, c) == 0;
}

__attribute__((destructor)) void deleteKey() {
  // Threads that start later use the heap directly.
  if (gKeyMade.exchange(0) == 0) return;
  pthread_key_delete(gKey);
  if (tCache.state == kActive) releaseBlocks(&tCache);
}

// The calling thread's cache, or null when blocks cannot be kept (the
// release could not be registered, or the thread is ending).
__attribute__((noinline)) BlockCache* startCache() {
  BlockCache* c = &tCache;
  c->state = releaseAtThreadEnd(c) ? kActive : kOff;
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
      vector->data = take(c);
      return vector;
    }
  }
  float* data = static_cast<float*>(std::malloc(elements * sizeof(float)));
  if (data == nullptr) {
    // What could not be had: a vector of 0 floats still takes a block.
    vectorFailure("Cannot allocate %ld floats in floatVectorInit\n", static_cast<long>(elements));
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
#ifdef FLOAT_VECTOR_CHECK_DOUBLE_FREE
    if (c != nullptr && isKept(c, data)) doubleFree(data);
#endif
    if (c != nullptr && c->count < kKept) {
      keep(c, data);
      return;
    }
  }
  std::free(data);  // last, so that it is a tail call
}
