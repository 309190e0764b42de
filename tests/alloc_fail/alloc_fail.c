/*
 * Preloaded into a program, makes its allocations fail as a process out of
 * memory sees them: with MATRIX3D_FAIL_ALLOCATION=N, the Nth allocation
 * from the start of main (counted from 1) and every one after it. The
 * start-up before main (the loader, the C and C++ libraries) is not counted;
 * with MATRIX3D_FAIL_BEFORE_MAIN=1 every allocation made there fails (memory
 * short at start-up: the C++ runtime's emergency pool for exceptions is
 * one of them).
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stddef.h>
#include <stdlib.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* block, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);

static long gFailFrom = 0; /* 0: not armed yet */
static long gCount = 0;
static int gInMain = 0;

static int fails(void) {
  if (!gInMain) {
    const char* before = getenv("MATRIX3D_FAIL_BEFORE_MAIN");
    if (before == NULL || before[0] != '1') return 0;
    errno = ENOMEM;
    return 1;
  }
  if (gFailFrom == 0 || ++gCount < gFailFrom) return 0;
  errno = ENOMEM;
  return 1;
}

void* malloc(size_t size) { return fails() ? NULL : __libc_malloc(size); }
void* calloc(size_t count, size_t size) { return fails() ? NULL : __libc_calloc(count, size); }
void* realloc(void* block, size_t size) { return fails() ? NULL : __libc_realloc(block, size); }
void* memalign(size_t alignment, size_t size) {
  return fails() ? NULL : __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** block, size_t alignment, size_t size) {
  void* p = memalign(alignment, size);
  if (p == NULL) return ENOMEM;
  *block = p;
  return 0;
}

/* main, wrapped so that counting starts with it. */
typedef int (*MainFunction)(int, char**, char**);
typedef int (*StartMain)(MainFunction, int, char**, void (*)(void), void (*)(void), void (*)(void),
                         void*);
static MainFunction gMain;

static int countedMain(int argc, char** argv, char** env) {
  const char* from = getenv("MATRIX3D_FAIL_ALLOCATION");
  if (from != NULL) gFailFrom = atol(from);
  gInMain = 1;
  return gMain(argc, argv, env);
}

int __libc_start_main(MainFunction main, int argc, char** argv, void (*init)(void),
                      void (*fini)(void), void (*rtldFini)(void), void* stackEnd) {
  const StartMain start = (StartMain)(size_t)dlsym(RTLD_NEXT, "__libc_start_main");
  gMain = main;
  return start(countedMain, argc, argv, init, fini, rtldFini, stackEnd);
}
