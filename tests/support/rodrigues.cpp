/*
 * Builds a rotation from a unit axis, a cosine and a sine; matrix3DInit supplies the entries
 * outside the 3x3 block.
 */
#include "rodrigues.h"

void rodriguesRotation(Matrix3D m, const double n[3], double c, double s) {
  // cross times a vector v is n x v. For n = (0, 0, 1), c = 0, s = 1, cross[1][0] = 1 ends up in
  // m[0][1], which turns x to y.
  const double cross[3][3] = {{0, -n[2], n[1]}, {n[2], 0, -n[0]}, {-n[1], n[0], 0}};
  matrix3DInit(m);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      m[j][i] = static_cast<float>((i == j ? c : 0) + s * cross[i][j] + (1 - c) * n[i] * n[j]);
}
