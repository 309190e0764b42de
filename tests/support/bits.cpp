/*
 * Decides whether floats and matrices agree under a NaN policy and puts the differences into words
 * for a failing test. Both assertion helpers leave the decision to sameFloat and print through
 * describeFloat, and matrixEqual gathers its differences into one message.
 */
#include "bits.h"

#include <cmath>
#include <cstdio>
#include <sstream>

bool sameFloat(float a, float b, NanPolicy nan) {
  // Under kBits a pair of NaNs goes on to the bit comparison, so their payloads count. So does a
  // NaN against a number, which then differs.
  if (nan != NanPolicy::kBits && std::isnan(a) && std::isnan(b))
    return nan == NanPolicy::kAny || std::signbit(a) == std::signbit(b);
  // Stricter than ==: +0 and -0 differ here.
  return floatBits(a) == floatBits(b);
}

std::string describeFloat(float f) {
  char text[64];
  // Nine significant digits tell any two finite floats apart; the hex shows a NaN's payload.
  std::snprintf(text, sizeof text, "%.9g (0x%08x)", static_cast<double>(f), floatBits(f));
  return text;
}

void matrixFromList(Matrix3D m, std::initializer_list<float> values) {
  int i = 0;
  for (float v : values) {
    // Values past the sixteenth are counted but not stored, so the failure gives the true number.
    // After a short list the remaining elements keep what they held.
    if (i < 16) m[i / 4][i % 4] = v;
    i++;
  }
  if (i != 16) ADD_FAILURE() << "matrixFromList needs 16 values, got " << i;
}

void matrixSequence(Matrix3D m) {
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) m[j][i] = static_cast<float>(4 * j + i + 1);
}

::testing::AssertionResult matrixEqual(const Matrix3D actual, const Matrix3D expected,
                                       NanPolicy nan) {
  std::ostringstream diff;
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++)
      if (!sameFloat(actual[j][i], expected[j][i], nan))
        diff << "\n  [" << j << "][" << i << "]: " << describeFloat(actual[j][i]) << ", expected "
             << describeFloat(expected[j][i]);
  if (diff.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "matrices differ:" << diff.str() << "\n";
}

::testing::AssertionResult floatBitsEqual(const char* actualExpr, const char* expectedExpr,
                                          float actual, float expected) {
  if (sameFloat(actual, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actualExpr << " is " << describeFloat(actual) << ", expected " << expectedExpr << " = "
         << describeFloat(expected);
}
