/*
 * linear/block_condition.h - the 3x3 linear block in double, and whether
 * its floats define an inverse: shared by orthonormalize and the general
 * inverse, so that both refuse a block by the same rule.
 */
#ifndef MATRIX3D_LINEAR_BLOCK_CONDITION_H
#define MATRIX3D_LINEAR_BLOCK_CONDITION_H

#include <cmath>

#include "Matrix3D.h"

// A block whose condition number |X| |X^-1| (Frobenius norms, in double)
// reaches this is singular as far as its floats tell: a change of half an
// ulp in its entries may make it singular.
const double kM3dSingularCondition = 0x1p24;

// The cofactors of x (x^-T = cof / det) and the determinant, each cofactor
// a difference of two exact products rounded once.
inline double m3dCofactors(const double x[3][3], double cof[3][3]) {
  for (int i = 0; i < 3; i++) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; j++) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      cof[i][j] = x[i1][j1] * x[i2][j2] - x[i1][j2] * x[i2][j1];
    }
  }
  return (x[0][0] * cof[0][0] + x[0][1] * cof[0][1]) + x[0][2] * cof[0][2];
}

inline double m3dSquaredNorm(const double x[3][3]) {
  double sum = 0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) sum = sum + x[i][j] * x[i][j];
  return sum;
}

// x(i, j) = A(i, j) of Matrix in double; *largest the largest magnitude.
// Returns whether all nine are finite.
inline bool m3dBlockOf(const Matrix3D Matrix, double x[3][3], double* largest) {
  bool finite = true;
  *largest = 0;
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      x[i][j] = Matrix[j][i];
      finite = finite && std::isfinite(x[i][j]);
      if (std::fabs(x[i][j]) > *largest) *largest = std::fabs(x[i][j]);
    }
  }
  return finite;
}

// Whether x, scaled to magnitude about 1 (so that no cofactor or norm
// leaves double's range), with its cofactors and determinant det != 0, is
// conditioned well enough for its floats to define its inverse.
inline bool m3dWellConditioned(const double x[3][3], const double cof[3][3], double det) {
  return std::sqrt(m3dSquaredNorm(x) * m3dSquaredNorm(cof)) / std::fabs(det) <
         kM3dSingularCondition;
}

#endif /* MATRIX3D_LINEAR_BLOCK_CONDITION_H */
