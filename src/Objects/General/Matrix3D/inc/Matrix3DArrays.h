/*
 * Matrix3DArrays.h - one transform applied to whole arrays, and many
 * products in one call. Included by Matrix3D.h.
 *
 * Every result has the bits that the one-at-a-time function gives for the
 * same input (matrix3DMultiplyVector, matrix3DMultiply) on every path
 * (SSE2, AVX and AVX-512 chosen at run time, NEON, portable), NaN payloads
 * as docs/exactness.md#nan-payloads says. No
 * alignment is asked of any array; an output may be its input (in place)
 * or an array that does not overlap it. A count of 0 does
 * nothing (the pointers are then not used); a null array with a count above
 * 0, or a count whose bytes do not fit in a size_t, ends the process with
 * one line on standard error and exit status 1; each function's checked
 * form (...Checked) returns 1 instead, nothing written (Matrix3D.h says how
 * checked forms report). Nothing is allocated.
 */
#ifndef MATRIX3D_ARRAYS_H
#define MATRIX3D_ARRAYS_H

#include <stddef.h>

#include "Matrix3D.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Arrays of points and vectors: v'[i] = sum over j of Matrix[j][i] * v[j] */

/*
 * Maps count points stored as x, y, z (3 floats each, no padding) from in
 * to out, as matrix3DMultiplyVector maps (x, y, z, 1): the translation
 * applies. out[3n..3n+2] are the first three elements of the image.
 */
extern MATRIX3D_API void matrix3DMultiplyPoints(Matrix3D Matrix, const float* in, float* out,
                                                size_t count);
extern MATRIX3D_API int matrix3DMultiplyPointsChecked(Matrix3D Matrix, const float* in, float* out,
                                                      size_t count, char* message, size_t size);

/*
 * The same for directions, as matrix3DMultiplyVector maps (x, y, z, 0): the
 * translation does not apply.
 */
extern MATRIX3D_API void matrix3DMultiplyDirections(Matrix3D Matrix, const float* in, float* out,
                                                    size_t count);
extern MATRIX3D_API int matrix3DMultiplyDirectionsChecked(Matrix3D Matrix, const float* in,
                                                          float* out, size_t count, char* message,
                                                          size_t size);

/*
 * Maps count normals (x, y, z, directions perpendicular to a surface) so
 * that they stay perpendicular to the mapped surface. An orthonormal block
 * (as matrix3DInverseTransform decides) maps them with
 * matrix3DMultiplyDirections' bits. Any other maps them through the
 * transpose of matrix3DInverseAffine's block, then scales each image back
 * to its normal's length (in double, rounded once: unit normals stay unit;
 * a zero normal stays zero; an image beyond the float range, or lost in
 * its subnormals, is made from the normal times a power of two). The checked form refuses what
 * matrix3DInverseAffine refuses, with its line.
 */
extern MATRIX3D_API void matrix3DMultiplyNormals(Matrix3D Matrix, const float* in, float* out,
                                                 size_t count);
extern MATRIX3D_API int matrix3DMultiplyNormalsChecked(Matrix3D Matrix, const float* in, float* out,
                                                       size_t count, char* message, size_t size);

/*
 * Points far from zero, held as doubles (count x, y, z triples), such as
 * georeferenced coordinates: each p is mapped as an offset from Origin o,
 *   p' = (A.o + b) + A.(p - o),
 * with p - o computed in double and rounded to float, A.(p - o) mapped as
 * matrix3DMultiplyDirections maps it, A.o + b computed in double (each
 * product rounded, summed from +0 in matrix3DMultiplyVector's order) and
 * the sum in double: the same bits on every platform. For points within
 * 1 km of o and a rotation, each coordinate is within about 0.1 mm of the
 * exact image (docs/points.md gives the bound). out may be in. NaN and inf
 * coordinates give what the float path gives for them. The checked form
 * also refuses a non-finite origin and a finite point whose offset a float
 * cannot hold (one that rounds to an infinite float), naming the point;
 * and, for a finite block, an origin whose image is beyond the double
 * range and a finite point whose offset's image is beyond the float range
 * (offsets of 10^37 and more), naming the point.
 */
extern MATRIX3D_API void matrix3DMultiplyPointsFromOrigin(Matrix3D Matrix, const double Origin[3],
                                                          const double* in, double* out,
                                                          size_t count);
extern MATRIX3D_API int matrix3DMultiplyPointsFromOriginChecked(Matrix3D Matrix,
                                                                const double Origin[3],
                                                                const double* in, double* out,
                                                                size_t count, char* message,
                                                                size_t size);

/*
 * The origin for matrix3DMultiplyPointsFromOrigin when the caller gives
 * none: the first point of in whose three coordinates are finite, each
 * rounded to the nearest whole number (halves to even); (0, 0, 0) if there
 * is none. The tool takes it once per file, from the file's first double
 * point, and the bindings from an array's first point, so that the bits
 * never depend on how the points are cut into blocks.
 */
extern MATRIX3D_API void matrix3DPointsOrigin(const double* in, size_t count, double Origin[3]);
extern MATRIX3D_API int matrix3DPointsOriginChecked(const double* in, size_t count,
                                                    double Origin[3], char* message, size_t size);

/*
 * Maps count 4-vectors (4 floats each) from in to out, as
 * matrix3DMultiplyVector maps each.
 */
extern MATRIX3D_API void matrix3DMultiplyVectors(Matrix3D Matrix, const float* in, float* out,
                                                 size_t count);
extern MATRIX3D_API int matrix3DMultiplyVectorsChecked(Matrix3D Matrix, const float* in, float* out,
                                                       size_t count, char* message, size_t size);

/* Many products: P[i][j] = sum over k of A[k][j] * B[i][k], i.e. H(A).H(B) */

/*
 * out[n] := H(A[n]).H(B[n]) for n < count, each as matrix3DMultiply forms
 * it: out[n] applies B[n] first, then A[n]. out may be A or B.
 */
extern MATRIX3D_API void matrix3DMultiplyMany(Matrix3D* out, Matrix3D* A, Matrix3D* B,
                                              size_t count);
extern MATRIX3D_API int matrix3DMultiplyManyChecked(Matrix3D* out, Matrix3D* A, Matrix3D* B,
                                                    size_t count, char* message, size_t size);

/*
 * out[n] := H(A).H(B[n]) for n < count: one parent A composed with count
 * children. A is read once, before anything is written, so it may be one
 * of the B[n] or out[n]. out may be B.
 */
extern MATRIX3D_API void matrix3DMultiplyEach(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count);
extern MATRIX3D_API int matrix3DMultiplyEachChecked(Matrix3D* out, Matrix3D A, Matrix3D* B,
                                                    size_t count, char* message, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* MATRIX3D_ARRAYS_H */
