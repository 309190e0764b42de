/*
 * Matrix3D.h - three-dimensional affine transforms in single precision.
 *
 * A Matrix3D holds the homogeneous 4x4 matrix H of y = A.x + b with
 * H(row i, column j) stored in Matrix[j][i]: each Matrix[k] is column k of H,
 * the translation b is Matrix[3][0..2], and a 4-vector maps as
 * v'[i] = sum over j of Matrix[j][i] * v[j].
 *
 * Every product and sum is rounded to single precision in the documented
 * order (sums start from +0.0, no fused multiply-add), so results are the
 * same bits on every compiler, flag set and platform, but for the payloads
 * of NaN results (docs/exactness.md#nan-payloads). They assume the default
 * floating-point environment (round to nearest, no flush-to-zero); sine,
 * cosine, the rotations and the file readers and writers round to nearest
 * in any mode. A program linked with
 * -ffast-math by GCC (or by clang on Linux) starts with flush-to-zero on,
 * on x86-64 and aarch64: link it with -fno-fast-math to keep denormals.
 *
 * Invalid input ends the process with one line on standard error and exit
 * status 1. Every function that can refuse its input has a checked form,
 * named ...Checked, that returns instead: 0 when the call is done, 1 (or
 * the status it documents) when the input is refused, with its outputs
 * left as they were and message (size bytes; may be NULL when size is 0)
 * holding the line the exiting form prints, without its newline, cut to
 * size - 1 bytes. The exiting form is the checked one that prints the line
 * and exits: both decide by the same rule. Calls on distinct matrices may
 * run on any threads at once.
 */
#ifndef MATRIX3D_H
#define MATRIX3D_H

#include <stdio.h>

#include "Array.h"
#include "FloatVector.h"
#include "Matrix3DExport.h"  /* MATRIX3D_API */
#include "Matrix3DVersion.h" /* MATRIX3D_VERSION_MAJOR, _MINOR, _PATCH */

/* A message buffer of this size holds every message of the checked forms
 * whole, but for one that quotes a long string of the caller's. */
#define MATRIX3D_MESSAGE_SIZE 256

typedef float matrix3DParaTypeReal;
typedef matrix3DParaTypeReal Matrix3D[4][4];

#ifdef __cplusplus
extern "C" {
#endif

/* Construction */

/*
 * Resets Matrix to the identity: 1.0 on the diagonal, +0.0 elsewhere.
 */
extern MATRIX3D_API void matrix3DInit(Matrix3D Matrix);

/*
 * Copies all 16 elements of src into dst bit for bit (dst may be src).
 */
extern MATRIX3D_API void matrix3DCopy(Matrix3D dst, Matrix3D src);

/*
 * Sets the translation Matrix[3][0..2] to (x, y, z). With mode 1 the matrix
 * is first reset to the identity; any other mode keeps the other elements.
 */
extern MATRIX3D_API void matrix3DTranslationSet(Matrix3D Matrix, matrix3DParaTypeReal x,
                                                matrix3DParaTypeReal y, matrix3DParaTypeReal z,
                                                long mode);

/* Composition: P[i][j] = sum over k of A[k][j] * B[i][k], i.e. H(A).H(B) */

/*
 * Stores the product in A: the new A applies B first, then the old A.
 * A and B may be the same matrix.
 */
extern MATRIX3D_API void matrix3DMultiply(Matrix3D A, Matrix3D B);

/*
 * Stores the same product in B: the new B applies the old B first, then A.
 * A and B may be the same matrix.
 */
extern MATRIX3D_API void matrix3DMultiplyInv(Matrix3D A, Matrix3D B);

/* Vector transform */

/*
 * Replaces the 4-vector v by its image, v'[i] = sum over j of
 * Matrix[j][i] * v[j]: pass a point with v[3] = 1, a direction with 0.
 * Uses one temporary from floatVectorInit / floatVectorFree.
 * Ends the process if v->size is not 4.
 */
extern MATRIX3D_API void matrix3DMultiplyVector(floatVector* v, Matrix3D Matrix);

/*
 * The checked form of matrix3DMultiplyVector: 0 with v mapped, or 1 with v
 * as it was when v->size is not 4 (the message names the size).
 */
extern MATRIX3D_API int matrix3DMultiplyVectorChecked(floatVector* v, Matrix3D Matrix,
                                                      char* message, size_t size);

/* Inverse */

/*
 * Inverts a rigid transform in place: transposes the rotation and sets the
 * translation to -(R^T.t): the inverse when the rotation is orthonormal.
 * Nothing checks that; with scale or shear the result is not the inverse
 * (matrix3DInverseTransform below decides which inverse to take).
 * Matrix[0..3][3] are left as they are.
 */
extern MATRIX3D_API void matrix3DInverse(Matrix3D mat);

/*
 * Inverts in place any affine transform whose linear block A is
 * invertible: A becomes A^-1 = cof(A)^T / det A and the translation
 * -(A^-1 b), computed in double in that order from the stored floats (A
 * first scaled by a power of two, exactly) and each entry rounded once to
 * float (no entry is -0), so the same bits on every platform. Each entry of A^-1 is within
 * 0.5 ulp + |entry| 2^-51 k of the exact inverse's (k the condition number
 * below, so at most 0.625 ulp); Matrix[0..3][3] are left as they are.
 * Ends the process on an infinite or NaN number among the twelve, a block
 * whose determinant is 0, or one that is singular to single precision:
 * its condition number k = |A| |A^-1| (Frobenius norms, in double) reaches
 * 2^24, as matrix3DOrthonormalize decides it.
 */
extern MATRIX3D_API void matrix3DInverseAffine(Matrix3D Matrix);

/* The checked form of matrix3DInverseAffine: 1 on what it refuses. */
extern MATRIX3D_API int matrix3DInverseAffineChecked(Matrix3D Matrix, char* message, size_t size);

/*
 * The inverse to use when the transform may be anything: in place, the
 * bits of matrix3DInverse when A is orthonormal by describe's verdict
 * (MATRIX3D_RIGID or MATRIX3D_RIGID_WITH_REFLECTION in Matrix3DDescribe.h:
 * finite, orthonormal within MATRIX3D_ORTHONORMAL_TOLERANCE: a rotation,
 * or a rotation with a reflection), else those of
 * matrix3DInverseAffine, which refuses what it refuses with its line. An
 * orthonormal block keeps the rigid bits: R^T is exact (a transpose rounds nothing)
 * where the general inverse rounds each entry anew, and the inverses that
 * the tool's invert and Python's and JavaScript's inverse() stored before
 * are those bits; a rotation is never refused. Those three call it now.
 */
extern MATRIX3D_API void matrix3DInverseTransform(Matrix3D Matrix);

/* The checked form of matrix3DInverseTransform: 1 on what it refuses. */
extern MATRIX3D_API int matrix3DInverseTransformChecked(Matrix3D Matrix, char* message,
                                                        size_t size);

/*
 * Sets dst to the identity with the 3x3 block of the two-dimensional array a
 * as its linear part: dst[x][y] = a.A[x + y * a.n[0]].
 * Ends the process if a.dim is not 2 or the array is smaller than 3x3
 * (dst then holds the identity).
 */
extern MATRIX3D_API void matrix3DFromRotationMatrix(Matrix3D dst, Array a);

/*
 * The checked form of matrix3DFromRotationMatrix: 0 with dst set, or 1 with
 * dst as it was when a is not two-dimensional or is smaller than 3x3.
 */
extern MATRIX3D_API int matrix3DFromRotationMatrixChecked(Matrix3D dst, Array a, char* message,
                                                          size_t size);

/* Text files: four lines, the rotation rows a11 a21 a31 / a12 a22 a32 /
 * a13 a23 a33, then the translation b1 b2 b3, each number as "%15.6f ". */

/*
 * Writes the five-line description of the file format at the stream's
 * current position.
 */
extern MATRIX3D_API void matrix3DFileFormat(FILE* fpt);

/*
 * Writes Matrix as a matrix file from the start of fpt (no truncation, no
 * newline after the last line). The bytes do not depend on the locale.
 */
extern MATRIX3D_API void matrix3DFileWrite(FILE* fpt, Matrix3D Matrix);

/*
 * Writes Matrix as matrix3DFileWrite does, but without loss: a number whose
 * six decimals would not read back as the same float gets the fewest more
 * decimals that do (same columns otherwise), so matrix3DFileRead gives back
 * every element of the file bit for bit; a NaN with a payload is written
 * nan(0x...), which reads back with it (a signalling NaN reads back quiet).
 * Where six decimals do, the bytes are matrix3DFileWrite's.
 */
extern MATRIX3D_API void matrix3DFileWriteExact(FILE* fpt, Matrix3D Matrix);

/*
 * Reads a matrix file from the start of fpt into Matrix, which starts from
 * the identity (so Matrix[0..2][3] = 0, Matrix[3][3] = 1). Fields are
 * separated by blanks, tabs or commas; extra fields and lines are ignored.
 * Ends the process on a file of fewer than four lines ("Matrix File is
 * Wrong!!") or on a field that is missing or not a number.
 */
extern MATRIX3D_API void matrix3DFileRead(FILE* fpt, Matrix3D Matrix);

/*
 * Reads as matrix3DFileRead does, but returns instead of ending the process:
 * 0 when the file reads, 1 when it is malformed, 2 on a read error. On a
 * fault Matrix is left as it was and message (size bytes; may be NULL when
 * size is 0) holds the line matrix3DFileRead would print, without its
 * newline, cut to size - 1 bytes. Parses fields with stringParseNthRealData.
 */
extern MATRIX3D_API int matrix3DFileReadChecked(FILE* fpt, Matrix3D Matrix, char* message,
                                                size_t size);

/*
 * Reads as matrix3DFileReadChecked does, but refuses a 4x4 homogeneous
 * matrix H written row by row (as PDAL, Open3D, CloudCompare and numpy's
 * savetxt write one), which the matrix file reader would take without a
 * word as a rotation with translation 0 0 0: when each of the first four
 * lines holds exactly four numbers and the fourth is 0 0 0 1, returns 3,
 * Matrix left as it was, with the message "Matrix File is a 4x4 matrix
 * written row by row (four numbers a line, the last 0 0 0 1), not a matrix
 * file". Any other file reads, or fails, as with matrix3DFileReadChecked.
 */
extern MATRIX3D_API int matrix3DFileReadStrictChecked(FILE* fpt, Matrix3D Matrix, char* message,
                                                      size_t size);

/*
 * Reads `lines` lines (1 to 4) from where fpt stands as matrix3DFileRead
 * reads the lines of a matrix file, for a caller that must say where a
 * file is wrong, or that reads lines of three numbers of its own (the three
 * rows of a rotation): the first three fields of each line, rounded as
 * matrix3DRealFromDouble rounds them, into values (three a line), a UTF-8
 * byte order mark in front of the first line skipped. Returns 0 when every
 * line reads; 1 when the input has fewer lines ("has 3 lines, needs 4"),
 * a field is missing or not a number ("line 2, field 3 is not a number")
 * or lines is not 1 to 4; 2 on a read error. On a fault values is left as
 * it was, *line (when line is not NULL) is the line that could not be read
 * or parsed, from 1 (0 for a wrong count), and message holds one line, as
 * the checked forms report it.
 */
extern MATRIX3D_API int matrix3DFileReadLinesChecked(FILE* fpt, int lines, float values[][3],
                                                     int* line, char* message, size_t size);

/* Numbers as the matrix file reader and writers make them. */

/* Bytes that hold any number matrix3DRealText writes, with its NUL. */
#define MATRIX3D_REAL_TEXT_SIZE 161

/*
 * Writes x into text (MATRIX3D_REAL_TEXT_SIZE bytes) as one number of a
 * matrix file, NUL-terminated, and returns its length: with exact 0 as
 * matrix3DFileWrite writes it ("%15.6f " in the C locale, a blank after
 * it), otherwise as matrix3DFileWriteExact does (lossless). The bytes do
 * not depend on the locale.
 */
extern MATRIX3D_API size_t matrix3DRealText(char* text, matrix3DParaTypeReal x, int exact);

/* Bytes that hold any number matrix3DDoubleText writes, with its NUL. */
#define MATRIX3D_DOUBLE_TEXT_SIZE 400

/*
 * Writes the double x into text (MATRIX3D_DOUBLE_TEXT_SIZE bytes) without
 * loss, as the tool writes the images of double points: "%15.6f " (15
 * columns, a blank after it) where six decimals read back as x, else the
 * fewest more decimals that do; inf and NaN as matrix3DRealText spells
 * them. NUL-terminated, the same bytes in every locale and on every
 * platform; returns the length.
 */
extern MATRIX3D_API size_t matrix3DDoubleText(char* text, double x);

/*
 * A number the reader parsed as a double, rounded to the nearest float as
 * the matrix file readers round it, the same on every platform: beyond the
 * float range +-inf, a NaN with its sign and the top of its payload.
 */
extern MATRIX3D_API matrix3DParaTypeReal matrix3DRealFromDouble(double d);

/* 4x4 text: the homogeneous matrix H as other tools write it, row by row. */

/*
 * Reads H from the start of fpt: 16 numbers, row by row, in any layout of
 * lines (four lines of four, or one line of 16), separated by blanks, tabs,
 * commas or line ends (LF or CR LF; a UTF-8 byte order mark in front is
 * skipped). The last row must equal 0 0 0 1 (a -0 is kept as written).
 * Each number is rounded to the nearest float as matrix3DFileRead rounds
 * it: decimal to double, then to float. Returns 0 with
 * Matrix[c][r] = H(r, c); 1 on a field that is not a number, more or fewer
 * than 16 numbers or another last row; 2 on a read error. On a fault
 * Matrix is left as it was and message (size bytes; may be NULL when size
 * is 0) holds one line without a newline, cut to size - 1 bytes.
 */
extern MATRIX3D_API int matrix3DHomogeneousReadChecked(FILE* fpt, Matrix3D Matrix, char* message,
                                                       size_t size);

/*
 * Writes Matrix as H from the start of fpt: four lines of four numbers, row
 * by row, each line ended by a newline (no truncation), each number as
 * matrix3DFileWriteExact writes it, so that matrix3DHomogeneousReadChecked
 * gives back all 16 elements bit for bit (a signalling NaN reads back
 * quiet). The fourth row is written as it is; the reader takes only 0 0 0 1.
 */
extern MATRIX3D_API void matrix3DHomogeneousWrite(FILE* fpt, Matrix3D Matrix);

#ifdef __cplusplus
}
#endif

/* Angles and rotations (sine and cosine with the same bits everywhere). */
#include "Matrix3DRotation.h"

/* Arrays of points and vectors, many products per call. */
#include "Matrix3DArrays.h"

/* What a transform is, in words and numbers. */
#include "Matrix3DDescribe.h"

/* A pose as a picture (SVG). */
#include "Matrix3DDraw.h"

#endif /* MATRIX3D_H */
