/*
 * native_points.c N REPEATS - the native library's matrix3DMultiplyPoints
 * on N points, REPEATS times; prints the median milliseconds per call (the
 * WebAssembly benchmark's native counterpart, bench/apply_points.mjs).
 */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "Matrix3D.h"

/* Milliseconds from a clock that setting the system time does not move, so differences between two
   calls are valid durations. */
static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int byValue(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  /* Gives -1, 0 or 1; returning x - y as an int would turn a 0.3 ms difference into 0, a tie. */
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  const size_t n = argc > 1 ? strtoul(argv[1], NULL, 10) : 1000000;
  const int repeats = argc > 2 ? atoi(argv[2]) : 21;
  float* in = malloc(3 * n * sizeof *in);
  float* out = malloc(3 * n * sizeof *out);
  double* times = malloc(repeats * sizeof *times);
  if (in == NULL || out == NULL || times == NULL || repeats < 1) return 2;
  /* Repeatable inputs from -10 to 10 in steps of 0.01: i = 1 leaves remainder 1207, hence 2.07. */
  for (size_t i = 0; i < 3 * n; i++) in[i] = (float)((i * 2654435761u) % 2001) / 100.0f - 10.0f;
  Matrix3D m;
  matrix3DInit(m);
  m[0][0] = 0.6f, m[0][1] = 0.8f, m[1][0] = -0.8f, m[1][1] = 0.6f;
  matrix3DTranslationSet(m, 1.0f, 2.0f, 3.0f, 0);
  for (int r = 0; r < repeats; r++) {
    const double start = now();
    matrix3DMultiplyPoints(m, in, out, n);
    times[r] = now() - start;
  }
  qsort(times, repeats, sizeof *times, byValue);
  /* Sorted first, so 21 repeats give times[10]; a slow first call cannot shift it much. */
  printf("%.4f %g\n", times[repeats / 2], out[3 * n - 1]);
  return 0;
}
