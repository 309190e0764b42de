/*
 * A C program built against an installed Matrix3D through pkg-config. Built
 * with -DEXPECTED_VERSION='"x.y.z"' (pkg-config --modversion), it checks
 * that the header's version macros agree.
 */
#include <stdio.h>
#include <string.h>

#include "Matrix3D.h"

#if !defined(MATRIX3D_VERSION_MAJOR) || !defined(MATRIX3D_VERSION_MINOR) || \
    !defined(MATRIX3D_VERSION_PATCH)
#error "Matrix3D.h gives no version"
#endif

/* Composes a quarter turn with a shift, maps a point, passes the matrix through a temporary file
   and compares the version macros. The order of the product shows in the point: (1, 0, 0) turns to
   (0, 1, 0) and shifts to (1, 3, 3), while shifting first would give (-2, 2, 3). Each check is
   folded into ok, which sets the exit status. */
int main(void) {
  Matrix3D shift, turn, back;
  floatVector v;
  float quarterTurn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  Array a = {2, {3, 3, 0, 0, 0}, quarterTurn};
  FILE* file = tmpfile();
  int ok;

  matrix3DTranslationSet(shift, 1.0f, 2.0f, 3.0f, 1);
  matrix3DFromRotationMatrix(turn, a);
  matrix3DMultiplyInv(shift, turn); /* turn, then shift */

  floatVectorInit(&v, 4);
  v.data[0] = 1, v.data[1] = 0, v.data[2] = 0, v.data[3] = 1;
  matrix3DMultiplyVector(&v, turn);
  printf("(1, 0, 0) -> (%g, %g, %g)\n", v.data[0], v.data[1], v.data[2]);
  ok = v.data[0] == 1 && v.data[1] == 3 && v.data[2] == 3;
  floatVectorFree(&v);

  if (file == NULL) return 1;
  matrix3DFileWrite(file, turn);
  matrix3DFileRead(file, back);
  fclose(file);
  /* Exact comparison works because these whole numbers survive the file's six decimals; back[0][1]
     is the transposed quarterTurn[3]. */
  ok = ok && back[3][0] == 1 && back[3][1] == 2 && back[3][2] == 3 && back[0][1] == 1;
  {
    char version[32];
    snprintf(version, sizeof version, "%d.%d.%d", MATRIX3D_VERSION_MAJOR, MATRIX3D_VERSION_MINOR,
             MATRIX3D_VERSION_PATCH);
    printf("Matrix3D %s\n", version);
    /* The three numbers and the version string are separate macros, so they could drift apart. */
    ok = ok && strcmp(version, MATRIX3D_VERSION_STRING) == 0;
#ifdef EXPECTED_VERSION
    ok = ok && strcmp(version, EXPECTED_VERSION) == 0;
#endif
  }
  printf("%s\n", ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
