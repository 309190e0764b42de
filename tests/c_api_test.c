/*
 * The public header used from C: the worked examples, bit for bit.
 * Prints one line per failed check and exits non-zero if any failed.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Matrix3D.h"

/* Feeds small matrices with exactly known results through the library's C interface and compares
   floats by bit pattern, not by tolerance. The checks run in one pass through main, which reuses A
   and B as scratch space, so their order matters where a check starts from what the previous one
   left. A mismatch adds to this counter and the run goes on, so one run can report several
   failures; the counter then picks the summary line and the exit status. Only a temporary file
   that can't be opened ends the run early. */
static int failures = 0;

/* Copies the bytes because reading a float through an integer pointer would break C's aliasing
   rules. Comparing bits tells -0 from 0, which == would not, and lets a NaN equal itself. */
static unsigned int bitsOf(float f) {
  unsigned int u;
  memcpy(&u, &f, sizeof u);
  return u;
}

/* Counts mismatching elements, not matrices, so one wrong matrix can add up to 16. The flat index
   i maps to row i / 4 and column i % 4: 13 is [3][1]. Nine significant digits are enough to tell
   any two floats apart. */
static void expectMatrix(const char* what, Matrix3D actual, const float expected[16]) {
  int i;
  for (i = 0; i < 16; i++) {
    float a = actual[i / 4][i % 4];
    if (bitsOf(a) != bitsOf(expected[i])) {
      printf("%s: [%d][%d] is %.9g (0x%08x), expected %.9g (0x%08x)\n", what, i / 4, i % 4, a,
             bitsOf(a), expected[i], bitsOf(expected[i]));
      failures++;
    }
  }
}

/* The size comes from the type because m, as an array parameter, is only a pointer here: sizeof m
   would give the pointer's size. */
static void fill(Matrix3D m, const float values[16]) { memcpy(m, values, sizeof(Matrix3D)); }

int main(void) {
  static const float sequence[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  static const float scaleShift[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 1, 2, 3, 1};
  /* This is scaleShift times sequence, in that order, with points as row vectors. Row 1 is 2 * (5,
     6, 7, 8) = (10, 12, 14, 16); row 3 starts with 1*1 + 2*5 + 3*9 + 1*13 = 51. */
  static const float product[16] = {1, 2, 3, 4, 10, 12, 14, 16, 27, 30, 33, 36, 51, 58, 65, 72};
  static const float rigid[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  /* The rotation part is transposed and the translation is minus (1, 2, 3) taken through it: (1,
     2, 3) maps to (2, -1, 3), hence (-2, 1, -3). The zeros must come out as +0, since -0 has other
     bits. */
  static const float rigidInverse[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, -2, 1, -3, 1};
  static const float rotation[16] = {1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0, 0, 0, 0, 1};
  Matrix3D A, B;
  floatVector v;
  float elements[9];
  Array a;
  int i;

  fill(A, sequence);
  fill(B, scaleShift);
  matrix3DMultiply(A, B);
  expectMatrix("matrix3DMultiply", A, product);

  fill(A, sequence);
  /* Same product as above, but stored in the second argument, so A must still hold the sequence
     afterwards. */
  matrix3DMultiplyInv(A, B);
  expectMatrix("matrix3DMultiplyInv", B, product);
  expectMatrix("matrix3DMultiplyInv keeps A", A, sequence);

  fill(A, sequence);
  floatVectorInit(&v, 4);
  v.data[0] = 1;
  v.data[1] = 2;
  v.data[2] = 3;
  v.data[3] = 1;
  matrix3DMultiplyVector(&v, A);
  {
    /* The vector (1, 2, 3, 1) equals the last row of scaleShift, so its image is the last row of
       product. */
    const float image[4] = {51, 58, 65, 72};
    for (i = 0; i < 4; i++) {
      if (bitsOf(v.data[i]) != bitsOf(image[i])) {
        printf("matrix3DMultiplyVector: component %d is %.9g, expected %.9g\n", i, v.data[i],
               image[i]);
        failures++;
      }
    }
  }
  floatVectorFree(&v);

  fill(A, rigid);
  matrix3DInverse(A);
  expectMatrix("matrix3DInverse", A, rigidInverse);

  for (i = 0; i < 9; i++) elements[i] = (float)(i + 1);
  /* Clears the fields of the Array that are not set below, so the call never sees indeterminate
     values. */
  memset(&a, 0, sizeof a);
  a.dim = 2;
  a.n[0] = 3;
  a.n[1] = 3;
  a.A = elements;
  /* Element 3 * c + r lands in [r][c]: elements[3], which is 4, goes to [0][1]. The fourth row and
     column become those of the identity. */
  matrix3DFromRotationMatrix(A, a);
  expectMatrix("matrix3DFromRotationMatrix", A, rotation);

  /* A still holds the rotation from the check above, so the expected identity part also shows that
     the call replaces it. */
  matrix3DTranslationSet(A, 1, 2, 3, 1);
  {
    static const float translation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    expectMatrix("matrix3DTranslationSet", A, translation);
  }

  /* The text file: the example matrix m[r][c] = 10r + c + 0.25, 195 bytes. */
  {
    /* The first three lines hold the rotation part transposed, and the last holds the translation
       row. Twelve numbers of 15 characters and a space, plus three newlines, make 12 * 16 + 3 =
       195 bytes. */
    static const char file[] =
        "       0.250000       10.250000       20.250000 \n"
        "       1.250000       11.250000       21.250000 \n"
        "       2.250000       12.250000       22.250000 \n"
        "      30.250000       31.250000       32.250000 ";
    /* The fourth column is not in the file, so 3.25, 13.25, 23.25 and 33.25 are lost and it reads
       back as 0, 0, 0, 1. */
    static const float readBack[16] = {0.25f,  1.25f,  2.25f,  0, 10.25f, 11.25f, 12.25f, 0,
                                       20.25f, 21.25f, 22.25f, 0, 30.25f, 31.25f, 32.25f, 1};
    char bytes[256];
    size_t got;
    FILE* stream = tmpfile();
    int r, c;
    if (stream == NULL) {
      printf("tmpfile failed\n");
      return EXIT_FAILURE;
    }
    for (r = 0; r < 4; r++)
      for (c = 0; c < 4; c++) A[r][c] = 10.0f * (float)r + (float)c + 0.25f;
    matrix3DFileWrite(stream, A);
    /* A stream open for both writing and reading needs a flush or a seek between the two; the
       rewind also takes fread back to the first byte. */
    fflush(stream);
    rewind(stream);
    got = fread(bytes, 1, sizeof bytes, stream);
    /* sizeof file counts the terminating null, which is not written to the stream. */
    if (got != sizeof file - 1 || memcmp(bytes, file, got) != 0) {
      printf("matrix3DFileWrite: wrote %d bytes, not the 195 of the example\n", (int)got);
      failures++;
    }
    /* The fread above left the stream at its end and nothing rewinds it here, so this passes only
       if the reader starts from the beginning by itself. */
    matrix3DFileRead(stream, B);
    expectMatrix("matrix3DFileRead", B, readBack);
    /* Overwrites the values just read, so that the next comparison can't pass on leftovers. */
    fill(B, sequence);
    if (matrix3DFileReadChecked(stream, B, NULL, 0) != 0) {
      printf("matrix3DFileReadChecked: refused the example\n");
      failures++;
    }
    expectMatrix("matrix3DFileReadChecked", B, readBack);
    /* The lossless writer: a third is written with the fewest decimals
     * that give it back, 0.33333334. */
    A[0][0] = 1.0f / 3;
    matrix3DFileWriteExact(stream, A);
    fflush(stream);
    rewind(stream);
    got = fread(bytes, 1, 16, stream);
    /* Six decimals, as in the file above, would give 0.333333, which reads back as a different
       float. The bytes are not null-terminated, so the message limits its %s to 16. */
    if (got != 16 || memcmp(bytes, "     0.33333334 ", 16) != 0) {
      printf("matrix3DFileWriteExact: wrote %.16s for a third\n", bytes);
      failures++;
    }
    matrix3DFileRead(stream, B);
    if (bitsOf(B[0][0]) != bitsOf(A[0][0])) {
      printf("matrix3DFileWriteExact: a third read back as %.9g\n", B[0][0]);
      failures++;
    }
    fclose(stream);
  }

  /* Matrices kept in records, as C programs keep them: 4 bytes past the
   * record's start, so not on a 16-byte boundary, with the vector's data
   * in a record too. */
  {
    struct Pose {
      float scale;
      Matrix3D m;
    };
    struct Point {
      float weight;
      float xyzw[4];
    };
    static const float image[4] = {51, 58, 65, 72};
    struct Pose first, second;
    struct Point point = {1, {1, 2, 3, 1}};
    floatVector inRecord;
    fill(first.m, sequence);
    fill(second.m, scaleShift);
    matrix3DMultiply(first.m, second.m);
    expectMatrix("matrix3DMultiply in a record", first.m, product);
    fill(first.m, sequence);
    /* The vector borrows the record's floats instead of calling floatVectorInit, so the image is
       written into point.xyzw and there is nothing to free. */
    inRecord.size = 4;
    inRecord.data = point.xyzw;
    matrix3DMultiplyVector(&inRecord, first.m);
    for (i = 0; i < 4; i++) {
      if (bitsOf(point.xyzw[i]) != bitsOf(image[i])) {
        printf("matrix3DMultiplyVector in a record: component %d is %.9g\n", i, point.xyzw[i]);
        failures++;
      }
    }
    fill(first.m, rigid);
    matrix3DInverse(first.m);
    expectMatrix("matrix3DInverse in a record", first.m, rigidInverse);
  }

  /* The array calls from C: two points (one the origin) and a parent with
   * two children, the second of them the result of the first call. */
  {
    /* The origin maps to the translation row, (13, 14, 15). Points have three floats, so the
       fourth component, 72 for the first point, is dropped. */
    static const float images[6] = {51, 58, 65, 13, 14, 15};
    float points[6] = {1, 2, 3, 0, 0, 0};
    Matrix3D children[2];
    fill(A, sequence);
    matrix3DMultiplyPoints(A, points, points, 2);
    for (i = 0; i < 6; i++) {
      if (bitsOf(points[i]) != bitsOf(images[i])) {
        printf("matrix3DMultiplyPoints: float %d is %.9g, expected %.9g\n", i, points[i],
               images[i]);
        failures++;
      }
    }
    fill(children[0], scaleShift);
    fill(children[1], scaleShift);
    /* Output and children are the same array, so this also covers composing in place. */
    matrix3DMultiplyEach(children, A, children, 2);
    expectMatrix("matrix3DMultiplyEach", children[0], product);
    expectMatrix("matrix3DMultiplyEach", children[1], product);
  }

  /* Rotations from C: a quarter turn as a rotation vector; gimbal lock
   * told, with its warning. */
  {
    /* Bit equality needs an exact cosine of 0 for 90 degrees; the cosine of a rounded pi / 2 is a
       tiny non-zero number. */
    static const float quarter[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float angles[3];
    /* Neither 0 nor 1, so a call that leaves it unset fails the check. */
    int locked = -1;
    if (matrix3DRotationVectorSetDegreesChecked(A, 0, 0, 90, 1, NULL, 0) != 0) {
      printf("matrix3DRotationVectorSetDegreesChecked: refused (0, 0, 90)\n");
      failures++;
    }
    expectMatrix("matrix3DRotationVectorSetDegreesChecked", A, quarter);
    /* With the middle angle at 90 the outer two axes line up, and only a combination of the outer
       angles can be recovered; the third is expected as exactly 0. */
    matrix3DEulerSet(A, "ZYX", 30, 90, 20, 1);
    if (matrix3DEulerGetLockChecked(A, "ZYX", angles, &locked, NULL, 0) != 0 || locked != 1 ||
        angles[2] != 0 || matrix3DGimbalLockWarning()[0] == '\0') {
      printf("matrix3DEulerGetLockChecked: no gimbal lock at ZYX (30, 90, 20)\n");
      failures++;
    }
  }

  /* Two poses drawn from C, an array of Matrix3D cast as the header says;
   * the length asked first. */
  {
    Matrix3D poses[2];
    matrix3DInit(poses[0]);
    matrix3DRotationSet(poses[1], 0, 0, 1, 90, 1);
    size_t length = 0;
    char message[MATRIX3D_MESSAGE_SIZE];
    /* With no buffer the call only reports the length. The cast is needed because C before C23
       does not add const through a pointer to an array implicitly. */
    if (matrix3DDrawSVGChecked((const Matrix3D*)poses, 2, NULL, NULL, 0, &length, message,
                               sizeof message) != 0 ||
        length < 1000) {
      printf("matrix3DDrawSVGChecked: refused two poses, or %zu bytes\n", length);
      failures++;
    } else {
      /* The length leaves out the terminating null, hence the extra byte here and in the size
         passed below. */
      char* svg = malloc(length + 1);
      /* The order of the tests matters: strlen and strncmp may read the buffer only once it exists
         and the call has filled it. */
      if (svg == NULL ||
          matrix3DDrawSVGChecked((const Matrix3D*)poses, 2, NULL, svg, length + 1, NULL, NULL, 0) !=
              0 ||
          strlen(svg) != length || strncmp(svg, "<svg ", 5) != 0) {
        printf("matrix3DDrawSVGChecked: not the SVG it measured\n");
        failures++;
      }
      free(svg);
    }
  }

  printf("%s: %d failed checks\n", failures ? "FAIL" : "ok", failures);
  return failures ? EXIT_FAILURE : EXIT_SUCCESS;
}
