// The exact decimal digits of doubles (text/double_fixed.h) against glibc's
// printf, which is exact: random bit patterns, numbers with a few decimals
// and their halves (the ties), huge ones, and subnormals written out in
// full. Elsewhere the C library's printf is not the reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "text/double_fixed.h"

namespace {

#if defined(__GLIBC__)
void expectPrintfDigits(double x, int decimals) {
  char ours[1500], theirs[1500];
  *m3dAppendDoubleFixed(ours, x, decimals) = '\0';
  std::snprintf(theirs, sizeof theirs, "%.*f", decimals, x);
  ASSERT_STREQ(ours, theirs) << std::hexfloat << x << " with " << decimals << " decimals";
}
#endif

TEST(DoubleFixed, DigitsAreThoseOfAnExactPrintf) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "glibc's printf is the reference";
#else
  std::mt19937_64 random(20270104);
  for (int i = 0; i < 300000; i++) {
    const uint64_t bits = random();
    double x;
    if (i % 3 == 0) {
      std::memcpy(&x, &bits, sizeof x);  // any double: huge, tiny, subnormal
    } else if (i % 3 == 1) {
      x = std::ldexp(static_cast<double>(bits >> 11), static_cast<int>(random() % 80) - 60);
    } else {
      // Centimetres, and the exact halves between them: round half to even.
      x = static_cast<double>(static_cast<int64_t>(bits >> 30)) / 100.0;
      if (random() % 2) x = static_cast<double>(static_cast<int64_t>(bits >> 40)) + 0.5;
    }
    if (!std::isfinite(x)) continue;
    const int decimals = std::fabs(x) > 1e60 ? 1 + static_cast<int>(random() % 6)
                                             : 1 + static_cast<int>(random() % 40);
    expectPrintfDigits(x, decimals);
  }
  for (int i = 0; i < 500; i++) {
    const uint64_t bits = random() >> (12 + i % 40);  // subnormals and small normals
    double x;
    std::memcpy(&x, &bits, sizeof x);
    expectPrintfDigits(i % 2 ? -x : x, 300 + i % 40);
  }
  for (double x :
       {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 9.9999999, 999999.9999995, 1.7976931348623157e308})
    expectPrintfDigits(x, 6);
#endif
}

}  // namespace
