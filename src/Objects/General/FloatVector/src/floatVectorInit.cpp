// Storage for float vectors, from the C heap. Vectors of up to four floats
// (the vector transform takes one per call) reuse blocks that each thread
// keeps: a malloc/free pair costs several times the arithmetic it serves.
#include "FloatVector.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>  // FlsAlloc, InitOnceExecuteOnce, GetModuleHandleExW
#else
#include <pthread.h>
#if defined(__ELF__)
#include <dlfcn.h>
#include <link.h>  // dl_iterate_phdr
#endif
#endif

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
// Out of line (and, for failures, cold) where the compiler can be told so.
#if defined(__GNUC__) || defined(__clang__)
#define FLOAT_VECTOR_NOINLINE __attribute__((noinline))
#define FLOAT_VECTOR_COLD __attribute__((noinline, cold))
#define FLOAT_VECTOR_LIKELY(x) __builtin_expect(!!(x), 1)
#elif defined(_MSC_VER)
#define FLOAT_VECTOR_NOINLINE __declspec(noinline)
#define FLOAT_VECTOR_COLD __declspec(noinline)
#define FLOAT_VECTOR_LIKELY(x) (x)
#else
#define FLOAT_VECTOR_NOINLINE
#define FLOAT_VECTOR_COLD
#define FLOAT_VECTOR_LIKELY(x) (x)
#endif

namespace {

// Failures stay out of line, so the common path needs no stack frame.
[[noreturn]] FLOAT_VECTOR_COLD void vectorFailure(const char* format, long size) {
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

// A thread's spare blocks. Plain data (no constructor, no destructor, so C
// programs need no C++ runtime); the blocks go back to the heap when the
// thread ends, through a release registered on its first use.
enum CacheState : int { kUnused = 0, kActive, kOff };
struct BlockCache {
  int state;
  int count;
  float* blocks[kKept];
  void* pin;  // POSIX: this thread's reference to the module holding this code, if loaded
};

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

[[noreturn]] FLOAT_VECTOR_COLD void doubleFree(const float* block) {
  std::fprintf(stderr, "floatVectorFree: storage %p freed twice (double free)\n",
               static_cast<const void*>(block));
  std::abort();  // a fault of the program: where it happened matters
}
#endif

#if defined(_WIN32)
// Windows (MSVC, clang-cl, mingw): a thread's cache is a heap record held
// in a fiber-local slot (per fiber, so a fiber's blocks go back when it is
// deleted), whose callback is the release. Thread-local variables would not
// do: mingw's are emulated and may be freed before a thread's release runs.
// After its release the slot holds kReleased, so that a vector made later
// in the thread's end (another slot's callback, a DLL's thread detach) uses
// the heap directly. The slot is freed when a DLL holding this code is
// unloaded, as the C runtime frees its own per-thread slot: FlsFree runs the
// release for every thread's record still held. Like the C runtime, this
// relies on the system not running a slot's callbacks at a thread's end and
// in FlsFree at once (Wine holds one lock over both), so that no release
// runs in code that is gone; a thread running this code while its DLL is
// unloaded would be a fault of the program in any case. (On POSIX
// systems each such thread holds a reference to the module instead; here
// the reference would have to be dropped by FreeLibrary as another slot's
// callback, which would unload the DLL, and free the slot, from within the
// system's walk of the callbacks.) In the program itself the slot stays to
// the end: other threads may still run while exit's handlers do.
DWORD gIndex = FLS_OUT_OF_INDEXES;
INIT_ONCE gIndexOnce = INIT_ONCE_STATIC_INIT;
std::atomic<int> gIndexState{kUnused};
bool gInProgram = false;  // this code is the program's own, not a DLL's
char gReleasedMark;
void* const kReleased = &gReleasedMark;

void WINAPI releaseBlocks(void* slot) {
  if (slot == nullptr || slot == kReleased) return;
  BlockCache* c = static_cast<BlockCache*>(slot);
  while (c->count > 0) std::free(take(c));
  // Only the calling thread's own slot (FlsFree runs this for every thread).
  if (FlsGetValue(gIndex) == slot) FlsSetValue(gIndex, kReleased);
  std::free(c);
}

// True while the process ends: the other threads are gone, perhaps in the
// middle of a vector, and their records are left to the system (as the C
// runtime leaves its own).
bool processEnding() {
  typedef BOOLEAN(NTAPI * Query)(void);
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  FARPROC found = ntdll != nullptr ? GetProcAddress(ntdll, "RtlDllShutdownInProgress") : nullptr;
  if (found == nullptr) return false;
  return reinterpret_cast<Query>(reinterpret_cast<void (*)(void)>(found))() != 0;
}

void __cdecl deleteIndex() {
  // Threads that start later use the heap directly.
  if (gIndexState.exchange(kOff) != kActive) return;
  if (gInProgram) {
    releaseBlocks(FlsGetValue(gIndex));  // at the program's end, this thread's blocks
  } else if (!processEnding()) {
    FlsFree(gIndex);
  }
}

BOOL CALLBACK makeIndex(PINIT_ONCE, PVOID, PVOID*) {
  HMODULE self = nullptr;
  const DWORD flags =
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  int state = kOff;
  if (GetModuleHandleExW(flags, reinterpret_cast<LPCWSTR>(&gIndex), &self)) {
    gInProgram = self == GetModuleHandleW(nullptr);
    gIndex = FlsAlloc(releaseBlocks);
    // atexit: at the program's end, or in a DLL, when it is unloaded.
    if (gIndex != FLS_OUT_OF_INDEXES) {
      if (std::atexit(deleteIndex) == 0)
        state = kActive;
      else
        FlsFree(gIndex);
    }
  }
  gIndexState.store(state);
  return TRUE;
}

// The calling thread's cache, or null when blocks cannot be kept.
FLOAT_VECTOR_NOINLINE BlockCache* startCache() {
  InitOnceExecuteOnce(&gIndexOnce, makeIndex, nullptr, nullptr);
  if (gIndexState.load() != kActive) return nullptr;
  void* slot = FlsGetValue(gIndex);
  if (slot != nullptr) return slot == kReleased ? nullptr : static_cast<BlockCache*>(slot);
  BlockCache* c = static_cast<BlockCache*>(std::calloc(1, sizeof(BlockCache)));
  if (c != nullptr && FlsSetValue(gIndex, c)) {
    c->state = kActive;
    return c;
  }
  std::free(c);
  FlsSetValue(gIndex, kReleased);  // this thread uses the heap directly
  return nullptr;
}

inline BlockCache* threadCache() {
  const int state = gIndexState.load(std::memory_order_acquire);
  if (FLOAT_VECTOR_LIKELY(state == kActive)) {
    void* slot = FlsGetValue(gIndex);
    if (FLOAT_VECTOR_LIKELY(slot != nullptr && slot != kReleased))
      return static_cast<BlockCache*>(slot);
    return slot == nullptr ? startCache() : nullptr;
  }
  return state == kUnused ? startCache() : nullptr;
}

#else  // POSIX threads

// The release is a pthread key's destructor. The key is deleted when this
// code is unloaded (a module closed with dlclose) or the program ends, so
// that no load keeps a key. A thread that ends as the module is unloaded
// may have taken the destructor already: it must not run in code that is
// gone. So where this code is in a loaded module (ELF systems), a thread
// that keeps blocks holds a reference to the module
// (dlopen), and its release hands that reference to a second key whose
// destructor is dlclose itself: the module stays mapped until the release
// has returned, and the last reference is dropped by the C library, not
// from here. (C++'s thread_local destructors keep the module mapped the
// same way, but end the process when memory is short at a thread's first
// vector; a reference that cannot be had only leaves the thread without
// spare blocks. A macOS dylib with thread-local data is never unloaded.)
// Plain thread-local data: the cache itself.
__thread BlockCache tCache;

pthread_once_t gKeyOnce = PTHREAD_ONCE_INIT;
pthread_key_t gKey;
#if defined(__ELF__)
pthread_key_t gPinKey;
#endif
// An unload may race a thread's first vector. (An int: RISC-V has no one-byte
// atomic exchange, and GCC would call libatomic for a bool.)
std::atomic<int> gKeyMade{0};

#if defined(__ELF__)
// The module that holds this code, if it is not the program itself.
struct ModuleSearch {
  const void* code;
  const char* name;  // the module's name as loaded, or null in the program
  int index;
  bool found;
};

int findModule(struct dl_phdr_info* info, size_t, void* data) {
  ModuleSearch* search = static_cast<ModuleSearch*>(data);
  const int index = search->index++;
  const uintptr_t code = reinterpret_cast<uintptr_t>(search->code);
  for (int i = 0; i < info->dlpi_phnum; i++) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    if (segment.p_type == PT_LOAD && code >= start && code - start < segment.p_memsz) {
      search->name = index == 0 ? nullptr : info->dlpi_name;  // the program comes first
      search->found = true;
      return 1;
    }
  }
  return 0;
}

void dropReference(void* module) { dlclose(module); }

// Where to keep a thread's reference: dlclose as the destructor (through
// a function of the C library's, so it runs after this code has returned).
using Destructor = void (*)(void*);
Destructor dlcloseDestructor() {
  return reinterpret_cast<Destructor>(reinterpret_cast<void (*)()>(&dlclose));
}
#endif

void releaseBlocks(void* cache);

void makeKey() {
  bool made = pthread_key_create(&gKey, releaseBlocks) == 0;
#if defined(__ELF__)
  if (made && pthread_key_create(&gPinKey, dlcloseDestructor()) != 0) {
    pthread_key_delete(gKey);
    made = false;
  }
#endif
  gKeyMade.store(made ? 1 : 0);
}

// A reference to the module holding this code, for the thread's cache: a
// handle, kProgram when the code is the program's own (never unloaded), or
// null when none can be had.
char gProgramMark;
void* const kProgram = &gProgramMark;

void* pinModule() {
#if defined(__ELF__)
  ModuleSearch search = {reinterpret_cast<const void*>(&releaseBlocks), nullptr, 0, false};
  dl_iterate_phdr(findModule, &search);
  if (!search.found) return nullptr;
  if (search.name == nullptr) return kProgram;
  return dlopen(search.name, RTLD_NOW | RTLD_NOLOAD);
#else
  return kProgram;
#endif
}

void releaseBlocks(void* cache) {
  BlockCache* c = static_cast<BlockCache*>(cache);
  while (c->count > 0) std::free(take(c));
  c->state = kOff;  // a later vector of this thread uses the heap directly
#if defined(__ELF__)
  // The reference goes to the C library's dlclose, after this returns.
  // Should that fail, the module stays loaded: never unmapped under us.
  if (c->pin != kProgram && c->pin != nullptr && gKeyMade.load() != 0)
    pthread_setspecific(gPinKey, c->pin);
#endif
  c->pin = nullptr;
}

bool releaseAtThreadEnd(BlockCache* c) {
  pthread_once(&gKeyOnce, makeKey);
  if (gKeyMade.load() == 0) return false;
  c->pin = pinModule();
  if (c->pin != nullptr && pthread_setspecific(gKey, c) == 0) return true;
#if defined(__ELF__)
  if (c->pin != nullptr && c->pin != kProgram) dropReference(c->pin);
#endif
  c->pin = nullptr;
  return false;
}

__attribute__((destructor)) void deleteKey() {
  // Threads that start later use the heap directly.
  if (gKeyMade.exchange(0) == 0) return;
  pthread_key_delete(gKey);
#if defined(__ELF__)
  pthread_key_delete(gPinKey);
#endif
  // At the program's end, this thread's blocks (a thread's reference keeps
  // a module loaded, so no unload finds its own thread's cache active; the
  // process is going, so the reference stays).
  if (tCache.state == kActive) {
    while (tCache.count > 0) std::free(take(&tCache));
    tCache.state = kOff;
  }
}

// The calling thread's cache, or null when blocks cannot be kept (the
// release could not be registered, or the thread is ending).
FLOAT_VECTOR_NOINLINE BlockCache* startCache() {
  BlockCache* c = &tCache;
  c->state = releaseAtThreadEnd(c) ? kActive : kOff;
  return c->state == kActive ? c : nullptr;
}

inline BlockCache* threadCache() {
  BlockCache* c = &tCache;
  if (FLOAT_VECTOR_LIKELY(c->state == kActive)) return c;
  return c->state == kUnused ? startCache() : nullptr;
}

#endif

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
