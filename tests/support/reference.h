// Plain scalar versions of the formulas, one operation at a time, for
// checking the vectorised library code bit for bit.
#ifndef MATRIX3D_TEST_REFERENCE_H
#define MATRIX3D_TEST_REFERENCE_H

#include <cstdint>
#include <random>

#include "Matrix3D.h"
#include "arch_facts.h"
#include "bits.h"

// P[i][j] = sum over k = 0..3 of A[k][j] * B[i][k], from +0, k ascending.
void referenceProduct(const Matrix3D A, const Matrix3D B, Matrix3D P);
// out[i] = sum over j = 0..3 of M[j][i] * v[j], from +0, j ascending.
void referenceVector(const Matrix3D M, const float v[4], float out[4]);
// Rotation transposed, translation -((m[i][0] t0 + m[i][1] t1) + m[i][2] t2).
void referenceInverse(const Matrix3D m, Matrix3D out);

// The same formulas with every operation's operand order fixed as the
// library issues it: each product matrix element first (A[k][j], M[j][i],
// m[i][k]), each sum as written. Each step gives a NaN the bits of the
// instruction set's rule (laneMul, laneAdd of arch_facts.h), which the
// vector paths must give; where no rule is stated the first NaN operand's
// payload (quieted) survives, as on x86.
float orderedAdd(float a, float b);
float orderedMul(float a, float b);
void orderedProduct(const Matrix3D A, const Matrix3D B, Matrix3D P);
void orderedVector(const Matrix3D M, const float v[4], float out[4]);
void orderedInverse(const Matrix3D m, Matrix3D out);

// Floats drawn to hit the hard cases often: signed zeros, denormals, values
// near overflow, infinities and NaNs, besides ordinary magnitudes.
class HardFloats {
 public:
  explicit HardFloats(uint32_t seed) : random_(seed) {}
  float next();
  void fill(Matrix3D m);

 private:
  std::mt19937 random_;
};

#endif
