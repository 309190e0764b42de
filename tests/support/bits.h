// Helpers for comparing floats and matrices by bit pattern.
#ifndef MATRIX3D_TEST_BITS_H
#define MATRIX3D_TEST_BITS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

#include "Matrix3D.h"
#include "float_bits.h"

// Death tests where GoogleTest has them; elsewhere (WebAssembly, where a
// test cannot start a process) the test is skipped, saying so. The statement
// is still compiled, never run, so that what it uses is used on every platform.
#if GTEST_HAS_DEATH_TEST
#define M3D_EXPECT_EXIT(...) EXPECT_EXIT(__VA_ARGS__)
#define M3D_EXPECT_DEATH(...) EXPECT_DEATH(__VA_ARGS__)
#else
#define M3D_EXPECT_EXIT(statement, ...) \
  if (false) {                          \
    statement;                          \
  } else                                \
    GTEST_SKIP() << "no death tests: this platform cannot start a process"
#define M3D_EXPECT_DEATH(statement, ...) M3D_EXPECT_EXIT(statement, __VA_ARGS__)
#endif

// Threads, except in WebAssembly built without them (-pthread), where
// starting one ends the program.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define M3D_SKIP_WITHOUT_THREADS() GTEST_SKIP() << "no threads: built without -pthread"
#else
#define M3D_SKIP_WITHOUT_THREADS() (void)0
#endif

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// (1 + 2^-12)^2 is not a float: a product of it that survives a later sum
// exactly shows a fused multiply-add.
constexpr float kOnePlus = 1.0f + 0x1p-12f;

std::string describeFloat(float f);

// What "the same float" means for NaN:
//   kBits  the same bit pattern (what the arithmetic promises);
//   kSign  both NaN of the same sign (what a matrix file carries: it writes
//          a NaN's sign but not its payload);
//   kAny   both NaN (a reference that leaves operand order to the compiler).
enum class NanPolicy { kBits, kSign, kAny };
bool sameFloat(float a, float b, NanPolicy nan = NanPolicy::kBits);

// Fills m from 16 values in storage order (m[0][0..3], m[1][0..3], ...).
void matrixFromList(Matrix3D m, std::initializer_list<float> values);
// m[j][i] = 4j + i + 1: 1, 2, ..., 16 in storage order.
void matrixSequence(Matrix3D m);

// The one matrix comparison: every element by sameFloat with the policy,
// listing each that differs.
::testing::AssertionResult matrixEqual(const Matrix3D actual, const Matrix3D expected,
                                       NanPolicy nan);
::testing::AssertionResult floatBitsEqual(const char* actualExpr, const char* expectedExpr,
                                          float actual, float expected);

#define EXPECT_MATRIX_BITS(actual, expected) \
  EXPECT_TRUE(matrixEqual(actual, expected, NanPolicy::kBits)) << #actual " vs " #expected
#define ASSERT_MATRIX_BITS(actual, expected) \
  ASSERT_TRUE(matrixEqual(actual, expected, NanPolicy::kBits)) << #actual " vs " #expected
// As a matrix file can carry them: NaN compared by sign only.
#define EXPECT_MATRIX_NUMBERS(actual, expected) \
  EXPECT_TRUE(matrixEqual(actual, expected, NanPolicy::kSign)) << #actual " vs " #expected
#define EXPECT_FLOAT_BITS(actual, expected) EXPECT_PRED_FORMAT2(floatBitsEqual, actual, expected)

#endif
