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
