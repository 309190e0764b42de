// Helpers for comparing floats and matrices by bit pattern.
#ifndef MATRIX3D_TEST_BITS_H
#define MATRIX3D_TEST_BITS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

#include "Matrix3D.h"

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// (1 + 2^-12)^2 is not a float: a product of it that survives a later sum
// exactly shows a fused multiply-add.
constexpr float kOnePlus = 1.0f + 0x1p-12f;

uint32_t floatBits(float f);
float floatFromBits(uint32_t bits);
// Same bit pattern, or both NaN when nanAsEqual is set: which NaN payload
// survives a sum of two NaNs is the compiler's choice of operand order.
bool sameFloat(float a, float b, bool nanAsEqual = false);
// Same bit pattern, or both NaN of the same sign: what a matrix file can
// carry of a number (it writes a NaN's sign but not its payload).
bool sameNumber(float a, float b);
std::string describeFloat(float f);

// Fills m from 16 values in storage order (m[0][0..3], m[1][0..3], ...).
void matrixFromList(Matrix3D m, std::initializer_list<float> values);
// m[r][c] = 4r + c + 1: 1, 2, ..., 16 in storage order.
void matrixSequence(Matrix3D m);

::testing::AssertionResult matrixBitsEqual(const char* actualExpr, const char* expectedExpr,
                                           const Matrix3D actual, const Matrix3D expected);
::testing::AssertionResult floatBitsEqual(const char* actualExpr, const char* expectedExpr,
                                          float actual, float expected);

#define EXPECT_MATRIX_BITS(actual, expected) EXPECT_PRED_FORMAT2(matrixBitsEqual, actual, expected)
#define EXPECT_FLOAT_BITS(actual, expected) EXPECT_PRED_FORMAT2(floatBitsEqual, actual, expected)

#endif
