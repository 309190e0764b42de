/*
 * transform_points: a rigid transform is built, composed with a second one,
 * inverted, and used to map a few points; each step is printed.
 */
#include <stdio.h>

#include "Matrix3D.h"

static void printMatrix(const char* title, Matrix3D m) {
  int row;
  printf("%s\n", title);
  for (row = 0; row < 4; row++) {
    /* Print H row by row: H(row, column) is stored in m[column][row]. */
    printf("  | %10.6f %10.6f %10.6f %10.6f |\n", m[0][row], m[1][row], m[2][row], m[3][row]);
  }
}

static void mapPoint(const char* label, Matrix3D m, float x, float y, float z) {
  floatVector v;
  floatVectorInit(&v, 4);
  v.data[0] = x;
  v.data[1] = y;
  v.data[2] = z;
  v.data[3] = 1.0f;
  matrix3DMultiplyVector(&v, m);
  printf("  %s (%g, %g, %g) -> (%g, %g, %g)\n", label, x, y, z, v.data[0], v.data[1], v.data[2]);
  floatVectorFree(&v);
}

int main(void) {
  /* A quarter turn about z, given as a 3x3 image: R(row y, column x) = A[x + 3y]. */
  float quarterTurn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  Array rotation = {2, {3, 3, 0, 0, 0}, quarterTurn};
  Matrix3D turn, shift, combined, inverse;

  matrix3DFromRotationMatrix(turn, rotation);
  printMatrix("Rotation R (quarter turn about z):", turn);

  matrix3DTranslationSet(shift, 10.0f, 0.0f, -2.5f, 1);
  printMatrix("Translation T by (10, 0, -2.5):", shift);

  /* combined := T.R: rotate first, then translate. */
  matrix3DCopy(combined, shift);
  matrix3DMultiply(combined, turn);
  printMatrix("Composed T.R (rotate, then translate):", combined);

  matrix3DCopy(inverse, combined);
  matrix3DInverse(inverse);
  printMatrix("Rigid inverse of T.R:", inverse);

  printf("Points through T.R:\n");
  mapPoint("p", combined, 1.0f, 0.0f, 0.0f);
  mapPoint("p", combined, 0.0f, 2.0f, 1.0f);
  printf("Images through the inverse:\n");
  mapPoint("q", inverse, 10.0f, 1.0f, -2.5f);
  mapPoint("q", inverse, 8.0f, 0.0f, -1.5f);

  /* Store the composed transform and read it back. */
  {
    FILE* file = tmpfile();
    Matrix3D stored;
    if (file == NULL) {
      perror("tmpfile");
      return 1;
    }
    matrix3DFileWrite(file, combined);
    printf("T.R as a matrix file:\n");
    fflush(file);
    rewind(file);
    {
      int ch;
      while ((ch = fgetc(file)) != EOF) putchar(ch);
    }
    printf("\n");
    matrix3DFileRead(file, stored);
    fclose(file);
    printMatrix("Read back:", stored);
  }
  return 0;
}
