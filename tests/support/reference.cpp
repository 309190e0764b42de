/*
 * Works out the matrix formulas one float operation at a time and draws random floats rich in
 * special values. Each formula is a template over an add and a mul: the reference functions fill
 * it with the plain operators, the ordered ones with operations that also settle the bits of a
 * NaN. HardFloats assembles bit patterns from its generator, so one seed gives one sequence.
 */
#include "reference.h"

#include "arch_facts.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

// Each step by the machine's NaN rule (arch_facts.h).
float orderedAdd(float a, float b) { return laneAdd(a, b); }
float orderedMul(float a, float b) { return laneMul(a, b); }

namespace {

float plainAdd(float a, float b) { return a + b; }
float plainMul(float a, float b) { return a * b; }

// The three formulas, written once over the two operations.
template <float (*add)(float, float), float (*mul)(float, float)>
void productWith(const Matrix3D A, const Matrix3D B, Matrix3D P) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      // Starting from +0 matters for signs: four products of -0 sum to +0 here, but would give -0
      // if the sum began with the first product.
      float sum = 0.0f;
      // The running sum is the first operand, so where the first NaN wins, the one already in the
      // sum outlives a later product's.
      for (int k = 0; k < 4; k++) sum = add(sum, mul(A[k][j], B[i][k]));
      P[i][j] = sum;
    }
}

template <float (*add)(float, float), float (*mul)(float, float)>
void vectorWith(const Matrix3D M, const float v[4], float out[4]) {
  for (int i = 0; i < 4; i++) {
    float sum = 0.0f;
    // Here the product comes first, the other way round from productWith. Swapping the operands
    // would change which NaN the ordered version keeps.
    for (int j = 0; j < 4; j++) sum = add(mul(M[j][i], v[j]), sum);
    out[i] = sum;
  }
}

template <float (*add)(float, float), float (*mul)(float, float)>
void inverseWith(const Matrix3D m, Matrix3D out) {
  // The full copy supplies the elements [j][3], which the later loops leave alone. The result must
  // not be m itself: the transposing loop would read entries it had already overwritten.
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) out[j][i] = m[j][i];
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++) out[j][i] = m[i][j];  // the rotation transposed
  for (int i = 0; i < 3; i++) {
    const float s01 = add(mul(m[i][0], m[3][0]), mul(m[i][1], m[3][1]));
    // The negation comes last, so a zero translation under the identity rotation sums to +0 and is
    // stored as -0.
    out[3][i] = -add(s01, mul(m[i][2], m[3][2]));
  }
}

}  // namespace

void referenceProduct(const Matrix3D A, const Matrix3D B, Matrix3D P) {
  productWith<plainAdd, plainMul>(A, B, P);
}
void referenceVector(const Matrix3D M, const float v[4], float out[4]) {
  vectorWith<plainAdd, plainMul>(M, v, out);
}
void referenceInverse(const Matrix3D m, Matrix3D out) { inverseWith<plainAdd, plainMul>(m, out); }

void orderedProduct(const Matrix3D A, const Matrix3D B, Matrix3D P) {
  productWith<orderedAdd, orderedMul>(A, B, P);
}
void orderedVector(const Matrix3D M, const float v[4], float out[4]) {
  vectorWith<orderedAdd, orderedMul>(M, v, out);
}
void orderedInverse(const Matrix3D m, Matrix3D out) { inverseWith<orderedAdd, orderedMul>(m, out); }

// Kinds 0 to 6 are the special ones, so about 7 draws in 16 are special and the rest ordinary.
float HardFloats::next() {
  const uint32_t kind = random_() % 16;
  const uint32_t bits = random_();
  const uint32_t sign = bits & 0x80000000u;
  uint32_t pattern;
  switch (kind) {
    case 0:
      pattern = sign;
      break;  // +-0
    case 1:
      pattern = sign | (bits & 0x7fffffu);
      break;  // denormal
    case 2:
      pattern = sign | 0x7f800000u;
      break;  // +-inf
    case 3:
      // The mask leaves the quiet bit 0x400000 clear, so this NaN is signalling. The low bit is
      // forced on because a zero mantissa would make it an infinity.
      pattern = sign | 0x7f800000u | ((bits & 0x3fffffu) | 1u);
      break;  // NaN
    case 4:
      // The exponent field runs from 240 to 254, one short of infinity's 255: magnitudes from
      // 2^113 to just under 2^128.
      pattern = sign | ((0xf0u + bits % 15u) << 23) | (bits >> 9 & 0x7fffffu);
      break;  // huge
    case 5:
      // The exponent field runs from 1 to 24, from 2^-126 to just under 2^-102, so a product of
      // two such values underflows to zero.
      pattern = sign | ((1u + bits % 24u) << 23) | (bits >> 9 & 0x7fffffu);
      break;  // tiny normal
    case 6:
      pattern = sign | 0x3f800000u;
      break;  // +-1
    default: {
      // Ordinary magnitudes, 2^-20 .. 2^20, so that sums cancel now and then.
      const uint32_t exponent = 107u + random_() % 40u;
      pattern = sign | (exponent << 23) | (bits & 0x7fffffu);
    }
  }
  float f;
  std::memcpy(&f, &pattern, sizeof f);
  return f;
}

void HardFloats::fill(Matrix3D m) {
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) m[j][i] = next();
}
