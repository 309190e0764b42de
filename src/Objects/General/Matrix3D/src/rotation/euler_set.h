// rotation/euler_set.h - the block of three elementary rotations by angles
// in degrees, each entry the float nearest the exact product. Library-internal.
#ifndef MATRIX3D_ROTATION_EULER_SET_H
#define MATRIX3D_ROTATION_EULER_SET_H

#include "Matrix3D.h"

// How an entry of the block was decided: by the double product and a bound
// for every entry at once, by a bound of its own, or in wide fixed point.
enum M3dEulerLevel { kM3dEulerUniform = 1, kM3dEulerOwnBound = 2, kM3dEulerWide = 3 };

// Sets the block of Matrix to R rounded entry by entry to the float nearest
// (ties to even; zeros +0), R the product of the rotations by angles[k]
// degrees about axis[k] (0, 1, 2 for x, y, z; no axis twice in a row) in
// the order given, or in the reverse order if reversed. Mode 1 sets the
// rest of the matrix to the identity's. The angles are finite and the
// caller rounds to nearest. Returns the highest level an entry needed.
int m3dEulerSetBlock(Matrix3D Matrix, const int axis[3], bool reversed, const float angles[3],
                     long mode);

#endif  // MATRIX3D_ROTATION_EULER_SET_H
