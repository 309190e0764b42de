/*
 * A C program built with the compiler's own defaults (on 32-bit x86, x87
 * arithmetic with excess precision) gets the library's exact results: the
 * products and images of random matrices against the formulas computed here
 * with every step stored to a volatile float, which rounds each result once
 * more from x87's 64-bit significand, harmless for one +, - or x of floats.
 * Prints one line per mismatch (at most ten) and exits non-zero if any.
 */
#include <stdio.h>
#include <string.h>

#include "Matrix3D.h"

static unsigned long state = 20261224ul;

/* Floats of both signs from 2^-20 to 2^20, so that sums round and cancel. */
static float nextFloat(void) {
  unsigned long bits;
  float f;
  unsigned int u;
  state = (state * 1103515245ul + 12345ul) & 0xfffffffful;
  bits = state;
  state = (state * 1103515245ul + 12345ul) & 0xfffffffful;
  u = (unsigned int)((bits & 0x80000000ul) | ((107ul + (state >> 16) % 40ul) << 23) |
                     (bits & 0x7ffffful));
  memcpy(&f, &u, sizeof f);
  return f;
}

static int mismatches = 0;

static void expectSame(const char* what, int n, int index, float actual, float expected) {
  if (memcmp(&actual, &expected, sizeof actual) != 0 && mismatches++ < 10)
    printf("%s, case %d, element %d: %.9g, expected %.9g\n", what, n, index, actual, expected);
}

int main(void) {
  int n, i, j, k;
  floatVector v;
  floatVectorInit(&v, 4);
  for (n = 0; n < 20000; n++) {
    Matrix3D A, B, P;
    float in[4];
    for (i = 0; i < 16; i++) A[i / 4][i % 4] = nextFloat(), B[i / 4][i % 4] = nextFloat();
    for (i = 0; i < 4; i++) in[i] = v.data[i] = nextFloat();

    memcpy(P, A, sizeof P);
    matrix3DMultiply(P, B);
    for (i = 0; i < 4; i++)
      for (j = 0; j < 4; j++) {
        volatile float sum = 0.0f;
        for (k = 0; k < 4; k++) {
          volatile float product = A[k][j] * B[i][k];
          sum = sum + product;
        }
        expectSame("matrix3DMultiply", n, 4 * i + j, P[i][j], sum);
      }

    matrix3DMultiplyVector(&v, A);
    for (i = 0; i < 4; i++) {
      volatile float sum = 0.0f;
      for (j = 0; j < 4; j++) {
        volatile float product = A[j][i] * in[j];
        sum = product + sum;
      }
      expectSame("matrix3DMultiplyVector", n, i, v.data[i], sum);
    }
  }
  floatVectorFree(&v);
  if (mismatches > 0) printf("%d mismatches\n", mismatches);
  return mismatches == 0 ? 0 : 1;
}
