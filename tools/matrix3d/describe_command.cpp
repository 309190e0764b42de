// `matrix3d describe FILE`: what the transform in a matrix file is.
#include <cstdio>
#include <vector>

#include "describe.h"
#include "tool.h"

const char kDescribeHelp[] =
    "Says what the transform y = A x + b in FILE ('-' for standard input) is,\n"
    "one labelled line each:\n"
    "  translation:    (b1, b2, b3)\n"
    "  rotation:       ANGLE degrees about (X, Y, Z), a unit axis, ANGLE in\n"
    "                  (0, 180]; or \"no rotation\"; or \"none (...)\" when A is\n"
    "                  not a rotation\n"
    "  quaternion:     w=W x=X y=Y z=Z, the same rotation, unit, W >= 0; or \"none\"\n"
    "  determinant:    det A\n"
    "  orthonormality: max |A^T A - I| = D, the largest of the nine entries\n"
    "  verdict:        rigid | rigid with reflection |\n"
    "                  not rigid (scale or shear): invert does not give the inverse\n"
    "A is orthonormal when D <= 1e-05: \"rigid\" with det A > 0, \"rigid with\n"
    "reflection\" with det A < 0. A file with an infinite or NaN number is not\n"
    "rigid either. Computed in double precision from the stored floats.\n"
    "Example, a quarter turn about z and a shift by (2, 0, 1):\n"
    "  translation:    (2, 0, 1)\n"
    "  rotation:       90 degrees about (0, 0, 1)\n"
    "  quaternion:     w=0.7071068 x=0 y=0 z=0.7071068\n"
    "  determinant:    1\n"
    "  orthonormality: max |A^T A - I| = 0\n"
    "  verdict:        rigid\n";

int runDescribe(int argc, char** argv) {
  Matrix3D m;
  const char* path = nullptr;
  if (const int status = loadOperandMatrix("describe", argc, argv, m, &path)) return status;
  writeDescription(stdout, describeTransform(m));
  return flushOut() ? 0 : kExitFailure;
}
