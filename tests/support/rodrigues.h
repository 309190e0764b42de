// A rotation matrix from its axis and angle by Rodrigues' formula, in
// double and rounded once per entry to float: an independent reference for
// the tests of the rotation functions, the inverse and the tool's analysis.
#ifndef MATRIX3D_TEST_RODRIGUES_H
#define MATRIX3D_TEST_RODRIGUES_H

#include "Matrix3D.h"

// m := the identity with the rotation block of cos c, sin s about the unit
// axis n: A(i, j) = c·[i = j] + s·[n]×(i, j) + (1 − c)·n_i·n_j, stored in m[j][i].
void rodriguesRotation(Matrix3D m, const double n[3], double c, double s);

#endif
