#include "reference.h"

#include "arch_facts.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

void referenceProduct(const Matrix3D A, const Matrix3D B, Matrix3D P) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      float sum = 0.0f;
      for (int k = 0; k < 4; k++) {
        const float product = A[k][j] * B[i][k];
        sum = sum + product;
      }
      P[i][j] = sum;
    }
}

void referenceVector(const Matrix3D M, const float v[4], float out[4]) {
  for (int i = 0; i < 4; i++) {
    float sum = 0.0f;
    for (int j = 0; j < 4; j++) {
      const float product = M[j][i] * v[j];
      sum = product + sum;
    }
    out[i] = sum;
  }
}

void referenceInverse(const Matrix3D m, Matrix3D out) {
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) out[r][c] = m[r][c];
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) out[r][c] = m[c][r];
  for (int i = 0; i < 3; i++) {
    const float p0 = m[i][0] * m[3][0];
    const float p1 = m[i][1] * m[3][1];
    const float p2 = m[i][2] * m[3][2];
    const float s01 = p0 + p1;
    const float sum = s01 + p2;
    out[3][i] = -sum;
  }
}

// Each step by the machine's NaN rule (arch_facts.h).
float orderedAdd(float a, float b) { return laneAdd(a, b); }
float orderedMul(float a, float b) { return laneMul(a, b); }

void orderedProduct(const Matrix3D A, const Matrix3D B, Matrix3D P) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      float sum = 0.0f;
      for (int k = 0; k < 4; k++) sum = orderedAdd(sum, orderedMul(A[k][j], B[i][k]));
      P[i][j] = sum;
    }
}

void orderedVector(const Matrix3D M, const float v[4], float out[4]) {
  for (int i = 0; i < 4; i++) {
    float sum = 0.0f;
    for (int j = 0; j < 4; j++) sum = orderedAdd(orderedMul(M[j][i], v[j]), sum);
    out[i] = sum;
  }
}

void orderedInverse(const Matrix3D m, Matrix3D out) {
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) out[r][c] = m[r][c];
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) out[r][c] = m[c][r];
  for (int i = 0; i < 3; i++) {
    const float s01 = orderedAdd(orderedMul(m[i][0], m[3][0]), orderedMul(m[i][1], m[3][1]));
    out[3][i] = -orderedAdd(s01, orderedMul(m[i][2], m[3][2]));
  }
}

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
      pattern = sign | 0x7f800000u | ((bits & 0x3fffffu) | 1u);
      break;  // NaN
    case 4:
      pattern = sign | ((0xf0u + bits % 15u) << 23) | (bits >> 9 & 0x7fffffu);
      break;  // huge
    case 5:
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
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) m[r][c] = next();
}
