// The bit patterns of floats and doubles, for the test programs with and
// without GoogleTest (bits.h adds the comparisons).
#ifndef MATRIX3D_TEST_FLOAT_BITS_H
#define MATRIX3D_TEST_FLOAT_BITS_H

#include <cstdint>
#include <cstring>

// The bytes of `from` as a `To` of the same size.
template <typename To, typename From>
To bitCast(From from) {
  static_assert(sizeof(To) == sizeof(From), "a bit cast keeps the size");
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

inline uint32_t floatBits(float f) { return bitCast<uint32_t>(f); }
inline float floatFromBits(uint32_t bits) { return bitCast<float>(bits); }
inline uint64_t doubleBits(double d) { return bitCast<uint64_t>(d); }

#endif
