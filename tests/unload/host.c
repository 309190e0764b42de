/*
 * Loads the module, uses it on a fresh thread, unloads it while that thread
 * still lives, then lets the thread end; many times over. Each thread keeps
 * spare vector blocks of the module's: ending it must not call into the
 * unloaded code, and no round may keep a per-process resource (a thread
 * key), or the rounds run out of them.
 */
#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <stdio.h>
#include <stdlib.h>

#define ROUNDS 2000 /* more than PTHREAD_KEYS_MAX (1024) */

typedef float (*ShiftFunction)(float);

static ShiftFunction gShift;
static float gImage;
static sem_t gUsed, gUnloaded;

static void* useModule(void* unused) {
  (void)unused;
  gImage = gShift(0.5f);
  sem_post(&gUsed);
  while (sem_wait(&gUnloaded) != 0) continue; /* end only after the unload */
  return NULL;
}

int main(int argc, char** argv) {
  int round;
  pthread_key_t key;
  if (argc != 2) return 2;
  sem_init(&gUsed, 0, 0);
  sem_init(&gUnloaded, 0, 0);
  for (round = 0; round < ROUNDS; round++) {
    pthread_t thread;
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (module == NULL) {
      fprintf(stderr, "round %d: %s\n", round, dlerror());
      return 1;
    }
    gShift = (ShiftFunction)(size_t)dlsym(module, "unloadModuleShiftedX");
    if (gShift == NULL || pthread_create(&thread, NULL, useModule, NULL) != 0) return 1;
    while (sem_wait(&gUsed) != 0) continue;
    if (gImage != 1.5f) {
      fprintf(stderr, "round %d: the module maps 0.5 to %g\n", round, (double)gImage);
      return 1;
    }
    dlclose(module);
    sem_post(&gUnloaded);
    pthread_join(thread, NULL);
  }
  /* The rounds left the process its thread keys. */
  if (pthread_key_create(&key, NULL) != 0) {
    fprintf(stderr, "no thread key left after %d rounds\n", ROUNDS);
    return 1;
  }
  pthread_key_delete(key);
  return 0;
}
