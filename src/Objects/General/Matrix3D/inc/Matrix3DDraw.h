/*
 * Matrix3DDraw.h - a pose as a picture: one self-contained SVG (no script,
 * no external font) with four views, oblique, top, front and side, of the
 * world axes, each pose's axes (x red, y green, z blue, labelled), the unit
 * cube before (dashed) and after the last pose (solid, drawn over), a point
 * set before and after it, and a caption line per pose of what
 * describe says (Matrix3DDescribe.h). docs/drawing.md shows it.
 *
 * The bytes are the same on every platform and in every floating-point
 * environment for the same input: the projection is computed in double in
 * one fixed order, its turn from matrix3DSinCos, and numbers are written
 * with fixed decimals by locale-free code. Included by Matrix3D.h.
 */
#ifndef MATRIX3D_DRAW_H
#define MATRIX3D_DRAW_H

#include <stddef.h>

#include "Matrix3D.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The most points drawn of a set: a larger one is subsampled (every k-th
 * point, the same ones every time); its bounding box is always drawn. */
#define MATRIX3D_DRAW_MAX_POINTS 2000

typedef struct matrix3DDrawOptions {
  double azimuthDegrees;   /* oblique view: turn about z (default 30) */
  double elevationDegrees; /* oblique view: above the xy plane (default 20) */
  const float* points;     /* x y z triples, or NULL */
  size_t pointCount;       /* drawn before and after the last pose (subsampled) */
} matrix3DDrawOptions;

/*
 * Sets options to the defaults: azimuth 30, elevation 20, no points.
 */
extern MATRIX3D_API void matrix3DDrawOptionsInit(matrix3DDrawOptions* options);

/*
 * Writes the SVG of count poses, a chain in that order: each drawn as it
 * is (its caption what describe says of it), their origins joined in turn
 * from the world's; the cube and the points before and after the last
 * pose. To draw the frames of composed transforms, compose them first
 * (matrix3DMultiply). options may be NULL for the defaults.
 * Returns 0 with svg NUL-terminated, cut to size - 1 bytes (svg may be NULL
 * when size is 0), and *length (when length is not NULL) the bytes of the
 * whole SVG, so that a caller can ask again with *length + 1; or 1, svg
 * empty and *length 0, with the line in message (as the checked forms
 * report, Matrix3D.h): count 0, a null array, a pose with an infinite or
 * NaN number, a point that is not finite or whose image is not, a turn
 * that is not a finite number of degrees. C callers cast an array of
 * Matrix3D to (const Matrix3D*).
 */
extern MATRIX3D_API int matrix3DDrawSVGChecked(const Matrix3D* poses, size_t count,
                                               const matrix3DDrawOptions* options, char* svg,
                                               size_t size, size_t* length, char* message,
                                               size_t messageSize);

#ifdef __cplusplus
}
#endif

#endif /* MATRIX3D_DRAW_H */
