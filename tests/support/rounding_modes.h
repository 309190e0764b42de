// Results computed again under each directed rounding mode, for tests that
// the library gives the same bits whatever the caller's mode.
#ifndef MATRIX3D_TEST_ROUNDING_MODES_H
#define MATRIX3D_TEST_ROUNDING_MODES_H

#include <gtest/gtest.h>

#include <cfenv>

// Calls compare(results(), mode) with each of upward, downward and toward
// zero set, and checks that the mode is still set afterwards; the caller's
// mode comes back. False where a mode cannot be set (WebAssembly has one):
// the caller skips.
template <typename Results, typename Compare>
bool inEachDirectedRoundingMode(Results results, Compare compare) {
  const int rounding = std::fegetround();
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    EXPECT_EQ(std::fesetround(mode), 0);
    if (std::fegetround() != mode) {
      std::fesetround(rounding);
      return false;
    }
    const auto got = results();
    const int after = std::fegetround();
    std::fesetround(rounding);
    EXPECT_EQ(after, mode) << "the caller's mode is given back";
    compare(got, mode);
  }
  return true;
}

#endif
