// Shared by the fuzz targets: in-memory streams and checks that abort (so
// that the fuzzer reports them) rather than exit.
#ifndef MATRIX3D_FUZZ_SUPPORT_H
#define MATRIX3D_FUZZ_SUPPORT_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

// A read-only stream over a copy of the bytes (tmpfile: fmemopen would stop
// at a NUL byte in some C libraries).
inline FILE* streamOver(const uint8_t* data, size_t size) {
  FILE* stream = std::tmpfile();
  if (stream == nullptr) return nullptr;
  if (size > 0 && std::fwrite(data, 1, size, stream) != size) {
    std::fclose(stream);
    return nullptr;
  }
  std::rewind(stream);
  return stream;
}

inline void require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

// Double to float, rounding to nearest and overflowing to infinity (the
// conversion of IEEE types is defined for every value). A NaN keeps its
// sign, as the reader keeps it: RISC-V's conversion gives the positive
// default NaN for every NaN.
inline float toFloat(double d) {
  if (!std::isnan(d)) return static_cast<float>(d);
  return std::copysign(std::numeric_limits<float>::quiet_NaN(), std::signbit(d) ? -1.0f : 1.0f);
}

// Float to double, exact; a NaN keeps its sign there too (for fprintf).
inline double toDouble(float f) {
  if (!std::isnan(f)) return static_cast<double>(f);
  return std::copysign(std::numeric_limits<double>::quiet_NaN(), std::signbit(f) ? -1.0 : 1.0);
}

// Same bits, or both NaN with the same sign.
inline void requireSameFloat(float a, float b, const char* what) {
  uint32_t ua, ub;
  std::memcpy(&ua, &a, 4);
  std::memcpy(&ub, &b, 4);
  if (std::isnan(a) && std::isnan(b)) ua &= 0xff800000u, ub &= 0xff800000u;
  if (ua != ub) {
    std::fprintf(stderr, "%a != %a: ", static_cast<double>(a), static_cast<double>(b));
    require(false, what);
  }
}

inline void requireSameDouble(double a, double b, const char* what) {
  uint64_t ua, ub;
  std::memcpy(&ua, &a, 8);
  std::memcpy(&ub, &b, 8);
  require(ua == ub, what);
}

#endif
