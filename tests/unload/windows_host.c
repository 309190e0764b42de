/*
 * Windows: loads the DLL, uses it on threads that keep spare vector blocks
 * and unloads it many times over. Each round, one thread still lives when
 * the last FreeLibrary comes (the unload gives its blocks back, and its end
 * must not call into the unloaded code), and the others end as it runs (the
 * release at their ends races the unload). No round may keep a per-process
 * resource: a fiber-local slot made for each would push the next one up.
 */
#include <stdio.h>
#include <windows.h>

#define ROUNDS 100
#define ENDING 3 /* threads that end as the unload runs */

typedef float (*ShiftFunction)(float);
typedef void (*KeepFunction)(void);

static const char* gPath;
static HANDLE gUsed, gUnloaded, gMet;
static volatile LONG gFailed;

/* Loads the DLL (a reference of the thread's own), maps a point and fills
 * the thread's spare blocks. */
static HMODULE useModule(void) {
  HMODULE module = LoadLibraryA(gPath);
  ShiftFunction shift =
      module != NULL ? (ShiftFunction)(void (*)(void))GetProcAddress(module, "unloadModuleShiftedX")
                     : NULL;
  KeepFunction keep = module != NULL ? (KeepFunction)(void (*)(void))GetProcAddress(
                                           module, "unloadModuleKeepBlocks")
                                     : NULL;
  if (shift == NULL || keep == NULL || shift(0.5f) != 1.5f)
    InterlockedExchange(&gFailed, 1);
  else
    keep();
  return module;
}

static DWORD WINAPI outlivesTheUnload(LPVOID unused) {
  HMODULE module = useModule();
  (void)unused;
  if (module != NULL) FreeLibrary(module);
  SetEvent(gUsed);
  WaitForSingleObject(gUnloaded, INFINITE);
  return 0; /* the DLL is gone: nothing of it may run now */
}

static DWORD WINAPI endsAsItUnloads(LPVOID unused) {
  HMODULE module = useModule();
  (void)unused;
  if (module != NULL) FreeLibrary(module);
  ReleaseSemaphore(gMet, 1, NULL);
  return 0; /* the thread's release runs as the main thread unloads */
}

int main(int argc, char** argv) {
  int round, i;
  DWORD first, last;
  if (argc != 2) return 2;
  gPath = argv[1];
  gUsed = CreateEventA(NULL, FALSE, FALSE, NULL);
  gUnloaded = CreateEventA(NULL, FALSE, FALSE, NULL);
  gMet = CreateSemaphoreA(NULL, 0, ENDING, NULL);
  first = FlsAlloc(NULL);
  FlsFree(first);
  for (round = 0; round < ROUNDS && !gFailed; round++) {
    HANDLE threads[ENDING + 1];
    HMODULE module = LoadLibraryA(gPath);
    if (module == NULL) {
      fprintf(stderr, "round %d: cannot load %s (error %lu)\n", round, gPath, GetLastError());
      return 1;
    }
    threads[0] = CreateThread(NULL, 0, outlivesTheUnload, NULL, 0, NULL);
    for (i = 1; i <= ENDING; i++)
      threads[i] = CreateThread(NULL, 0, endsAsItUnloads, NULL, 0, NULL);
    for (i = 0; i <= ENDING; i++)
      if (threads[i] == NULL) return 1;
    WaitForSingleObject(gUsed, INFINITE);
    for (i = 0; i < ENDING; i++) WaitForSingleObject(gMet, INFINITE);
    FreeLibrary(module); /* the last reference */
    if (GetModuleHandleA(gPath) != NULL) {
      fprintf(stderr, "round %d: the DLL is still loaded\n", round);
      return 1;
    }
    SetEvent(gUnloaded);
    WaitForMultipleObjects(ENDING + 1, threads, TRUE, INFINITE);
    for (i = 0; i <= ENDING; i++) CloseHandle(threads[i]);
  }
  if (gFailed) {
    fprintf(stderr, "round %d: the DLL did not map 0.5 to 1.5\n", round);
    return 1;
  }
  last = FlsAlloc(NULL);
  if (last == FLS_OUT_OF_INDEXES || last >= first + ROUNDS / 2) {
    fprintf(stderr, "the rounds kept fiber-local slots: %lu, then %lu\n", first, last);
    return 1;
  }
  return 0;
}
