/*
 * A program may bring its own string module: the matrix file reader relies
 * on stringGetFromFile and stringGetNthRealData alone. Defining both here,
 * the link must take nothing from libMatrix3DString.a (another call would pull in
 * one of its objects and define these twice), and a matrix must read.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Matrix3D.h"

static int calls = 0;

char* stringGetFromFile(char* s, const char* message, FILE* fptIn, FILE* fptOut, long mode) {
  size_t length;
  (void)message, (void)fptOut, (void)mode;
  if (fgets(s, 1024, fptIn) == NULL) return NULL;
  length = strlen(s);
  if (length > 0 && s[length - 1] == '\n') s[length - 1] = '\0';
  return s;
}

double stringGetNthRealData(const char* s, long n, const char* separators) {
  const char* field = s;
  long k;
  calls++;
  for (k = 1;; k++) {
    field += strspn(field, separators);
    if (k == n) break;
    field += strcspn(field, separators);
  }
  return strtod(field, NULL);
}

int main(void) {
  Matrix3D m;
  FILE* f = tmpfile();
  if (f == NULL) return 1;
  fputs("0 -1 0\n1 0 0\n0 0 1\n2 0.5 -1", f);
  matrix3DFileRead(f, m);
  fclose(f);
  if (calls != 12 || m[1][0] != -1.0f || m[0][1] != 1.0f || m[3][1] != 0.5f || m[3][3] != 1.0f) {
    printf("read through the program's own string module: %d calls, wrong matrix\n", calls);
    return 1;
  }
  return 0;
}
