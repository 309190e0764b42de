/*
 * Matrix3DDescribe.h - what a transform is, for people: its translation,
 * its rotation as axis and angle and as a quaternion, its Euler angles,
 * and whether it is the rigid transform that matrix3DInverse assumes (and
 * matrix3DInverseTransform keeps).
 * Computed in double from the stored floats: a report, not part of the
 * exact arithmetic. Included by Matrix3D.h.
 */
#ifndef MATRIX3D_DESCRIBE_H
#define MATRIX3D_DESCRIBE_H

#include <stddef.h>
#include <stdio.h>

#include "Matrix3D.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The linear part A counts as orthonormal when max |A^T A - I| is at most
 * this: a rotation written as a matrix file (six decimals) stays within it. */
#define MATRIX3D_ORTHONORMAL_TOLERANCE 1e-5

/* Verdicts */
#define MATRIX3D_RIGID 0                 /* orthonormal, det A > 0: a rotation and a shift */
#define MATRIX3D_RIGID_WITH_REFLECTION 1 /* orthonormal, det A < 0 */
#define MATRIX3D_NOT_RIGID 2             /* scale or shear: the transpose is not the inverse */
#define MATRIX3D_NOT_FINITE 3            /* an infinite or NaN number among the 12 */

typedef struct matrix3DDescription {
  double translation[3];      /* b, the stored floats */
  double determinant;         /* det A */
  double orthonormalDistance; /* max |A^T A - I| over the nine entries */
  int verdict;                /* MATRIX3D_RIGID ... MATRIX3D_NOT_FINITE */
  int isRotation;             /* A orthonormal with det A > 0; then: */
  double quaternion[4];       /* (w, x, y, z), unit, w >= 0 */
  double angleDegrees;        /* in [0, 180]; 0 only for no rotation at all */
  double axis[3];             /* unit; 0 0 0 for angle 0; at 180, first non-zero > 0 */
} matrix3DDescription;

/*
 * Fills description from the 3x3 block and the translation of Matrix (the
 * fourth row is not used).
 */
extern MATRIX3D_API void matrix3DDescriptionGet(Matrix3D Matrix, matrix3DDescription* description);

/* The verdict's words as describe prints them ("rigid", ...). */
extern MATRIX3D_API const char* matrix3DVerdictText(int verdict);

/*
 * Writes into text the labelled lines that `matrix3d describe` prints,
 * each ended by a newline: translation, rotation, quaternion, one
 * "euler SEQ:" line for each of the count Euler sequences (sequences may
 * be NULL when count is 0), determinant, orthonormality, verdict. The
 * bytes do not depend on the locale. Returns 0 with text NUL-terminated,
 * cut to size - 1 bytes (text may be NULL when size is 0), and *length
 * (when length is not NULL) the bytes of the whole text, so that a caller
 * can ask again with *length + 1; or 1, text empty, on the first sequence
 * that matrix3DEulerGet refuses, with its line in message (as the checked
 * forms report, Matrix3D.h).
 */
extern MATRIX3D_API int matrix3DDescribeChecked(Matrix3D Matrix, const char* const* sequences,
                                                size_t count, char* text, size_t size,
                                                size_t* length, char* message, size_t messageSize);

/*
 * The same lines written at the stream's current position; ends the process
 * on a sequence that matrix3DEulerGet refuses, as it does.
 */
extern MATRIX3D_API void matrix3DDescribe(FILE* fpt, Matrix3D Matrix, const char* const* sequences,
                                          size_t count);

#ifdef __cplusplus
}
#endif

#endif /* MATRIX3D_DESCRIBE_H */
