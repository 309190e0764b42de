// The bit patterns of floats and doubles, for the test programs with and
// without GoogleTest (bits.h adds the comparisons).
#ifndef MATRIX3D_TEST_FLOAT_BITS_H
#define MATRIX3D_TEST_FLOAT_BITS_H

#include <cstdint>
#include <cstring>

inline uint32_t floatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

inline float floatFromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

inline uint64_t doubleBits(double d) {
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}

#endif
