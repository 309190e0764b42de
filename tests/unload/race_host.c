/*
 * Races the end of threads that used the module against its last unload:
 * each round, six threads load the module, use it (each keeps spare vector
 * blocks) and unload it, meet the main thread at a barrier and end, while
 * the main thread makes the last dlclose. No thread may end in code that
 * is gone. The window is wide open: a thread that ends takes a
 * millisecond in each free (the module's calls resolve to the free
 * below), so that its release of the spare blocks is still running when
 * the unload comes (not in sanitizer builds, whose allocator is their own).
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SLOW_FREE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define SLOW_FREE 0
#endif
#endif
#if !defined(SLOW_FREE) && !defined(__GLIBC__)
#define SLOW_FREE 0 /* __libc_free is glibc's */
#endif
#ifndef SLOW_FREE
#define SLOW_FREE 1
#endif

static __thread int tEnding;

#if SLOW_FREE
extern void __libc_free(void* block);

void free(void* block) {
  if (tEnding) {
    const struct timespec pause = {0, 1000000};
    nanosleep(&pause, NULL);
  }
  __libc_free(block);
}
#endif

#define ROUNDS 40
#define THREADS 6

typedef float (*ShiftFunction)(float);
typedef void (*KeepFunction)(void);

static const char* gPath;
static pthread_barrier_t gMet;
static int gFailed;

static void* useModule(void* unused) {
  void* module = dlopen(gPath, RTLD_NOW | RTLD_LOCAL);
  ShiftFunction shift =
      module != NULL ? (ShiftFunction)(size_t)dlsym(module, "unloadModuleShiftedX") : NULL;
  (void)unused;
  KeepFunction keep =
      module != NULL ? (KeepFunction)(size_t)dlsym(module, "unloadModuleKeepBlocks") : NULL;
  if (shift == NULL || keep == NULL || shift(0.5f) != 1.5f) gFailed = 1;
  if (keep != NULL) keep();
  if (module != NULL) dlclose(module);
  pthread_barrier_wait(&gMet);
  tEnding = 1;
  return NULL; /* the thread ends: its spare blocks are released */
}

int main(int argc, char** argv) {
  int round, i;
  if (argc != 2) return 2;
  gPath = argv[1];
  pthread_barrier_init(&gMet, NULL, THREADS + 1);
  for (round = 0; round < ROUNDS && !gFailed; round++) {
    pthread_t threads[THREADS];
    void* module = dlopen(gPath, RTLD_NOW | RTLD_LOCAL);
    if (module == NULL) {
      fprintf(stderr, "round %d: %s\n", round, dlerror());
      return 1;
    }
    for (i = 0; i < THREADS; i++)
      if (pthread_create(&threads[i], NULL, useModule, NULL) != 0) return 1;
    pthread_barrier_wait(&gMet);
    dlclose(module); /* the last reference, as the threads end */
    for (i = 0; i < THREADS; i++) pthread_join(threads[i], NULL);
  }
  if (gFailed) {
    fprintf(stderr, "round %d: the module did not map 0.5 to 1.5\n", round);
    return 1;
  }
  return 0;
}
