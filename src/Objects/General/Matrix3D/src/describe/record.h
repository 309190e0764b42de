// The record behind the describe functions (Matrix3DDescribe.h): what a
// transform is, computed in double precision from the stored floats.
#ifndef MATRIX3D_DESCRIBE_PRIVATE_H
#define MATRIX3D_DESCRIBE_PRIVATE_H

#include <cstdio>
#include <vector>

#include "Matrix3D.h"
#include "fp/arch.h"

// The linear part A counts as orthonormal when max |A^T A - I| is at most
// this: a rotation written as a matrix file (six decimals) stays within it.
const double kOrthonormalTolerance = MATRIX3D_ORTHONORMAL_TOLERANCE;

enum class Verdict {
  kRigid = MATRIX3D_RIGID,
  kRigidWithReflection = MATRIX3D_RIGID_WITH_REFLECTION,
  kNotRigid = MATRIX3D_NOT_RIGID,
  kNotFinite = MATRIX3D_NOT_FINITE,
};

// The Euler angles of a rotation for a sequence the user names (describe --euler).
struct EulerAngles {
  char sequence[4];  // "ZYX", "xyz", ...
  float degrees[3];  // matrix3DEulerGet's
};

struct TransformDescription {
  double translation[3];       // b, the stored floats
  double determinant;          // det A
  double orthonormalDistance;  // max |A^T A - I| over the nine entries
  Verdict verdict;
  // Set when A is orthonormal with determinant +1 (whatever the translation):
  bool isRotation;
  double quaternion[4];            // (w, x, y, z), unit, w >= 0
  double angleDegrees;             // in [0, 180]; exactly 0 only for no rotation at all
  double axis[3];                  // unit; (0, 0, 0) when the angle is 0. At exactly 180
                                   // degrees, its first non-zero component is positive.
  std::vector<EulerAngles> euler;  // those asked for (addEulerAngles), when isRotation
};

// What decides the verdict, without the rotation's angles: for a caller
// that needs only the verdict (the inverse), so that it follows describe's
// rule. The caller rounds to nearest, as describe does.
struct TransformShape {
  double determinant;
  double orthonormalDistance;
  Verdict verdict;
  bool isRotation;
};
TransformShape shapeOf(const Matrix3D m);

// The words for a block that is not a rotation (the picture's caption),
// by the tolerance of describe's verdict: A = Q R, Q orthonormal and R
// upper triangular (Gram-Schmidt of the columns); scaled when a diagonal
// element of R squared is off 1 by more than it, sheared when two columns'
// angle has a cosine above it (R not diagonal), mirrored when det A < 0. A
// block whose verdict is "not rigid" is scaled or sheared or both. Apart
// from shapeOf, whose callers need only the verdict.
struct BlockWords {
  bool scaled;
  bool sheared;
  bool mirrored;
};
BlockWords blockWordsOf(const Matrix3D m);

// A(i, j) is m[j][i] and b is m[3][0..2]; the fourth column is not used.
TransformDescription describeTransform(const Matrix3D m);

// Adds the Euler angles for sequence (isEulerSequence) to d, of m's rotation.
void addEulerAngles(const Matrix3D m, const char* sequence, TransformDescription* d);

// The verdict as the describe command prints it.
const char* verdictText(Verdict verdict);

// Text written into a caller's buffer, cut to size - 1 bytes, or with
// file onto a stream; length counts the whole text. Nothing is allocated.
struct m3dTextOut {
  char* text;
  size_t size;
  size_t length;
  FILE* file;
  M3D_PRINTF(2, 3) void printf(const char* format, ...);
};

// The labelled lines of the describe command: the lines before the Euler
// angles, one line of them, the lines after.
void appendHead(m3dTextOut& out, const TransformDescription& d);
void appendEulerLine(m3dTextOut& out, const TransformDescription& d, const EulerAngles& e);
void appendTail(m3dTextOut& out, const TransformDescription& d);

// All of them, with the Euler angles of d.euler.
void appendDescription(m3dTextOut& out, const TransformDescription& d);

// The same lines on a stream.
void writeDescription(FILE* out, const TransformDescription& d);

#endif
