/*
 * text/real_from_double.h - a number read as a double, narrowed to the
 * element type the same way on every platform. Shared by the matrix file
 * readers and matrix3DRealFromDouble, which callers use.
 */
#ifndef MATRIX3D_REAL_FROM_DOUBLE_H
#define MATRIX3D_REAL_FROM_DOUBLE_H

#include <cstdint>
#include <cstring>
#include <limits>

#include "Matrix3D.h"

static_assert(std::numeric_limits<matrix3DParaTypeReal>::is_iec559 &&
                  sizeof(matrix3DParaTypeReal) == sizeof(uint32_t),
              "IEEE single precision needed");

/*
 * Rounds to nearest. With IEEE floats every double lies between two floats
 * (infinity included), so the conversion is defined: beyond the float range
 * it gives +-inf. A NaN is narrowed by its bits as x86 and ARM do it (sign
 * kept, quieted, the top of the payload), since RISC-V and WebAssembly give
 * a NaN of their own choice: "-nan" would read as a positive NaN there.
 */
inline matrix3DParaTypeReal m3dRealFromDouble(double d) {
  if (d == d) return static_cast<matrix3DParaTypeReal>(d);
  uint64_t wide;
  std::memcpy(&wide, &d, sizeof wide);
  const uint32_t narrow = static_cast<uint32_t>((wide >> 32) & 0x80000000u) | 0x7fc00000u |
                          static_cast<uint32_t>((wide >> 29) & 0x003fffffu);
  matrix3DParaTypeReal r;
  std::memcpy(&r, &narrow, sizeof r);
  return r;
}

#endif /* MATRIX3D_REAL_FROM_DOUBLE_H */
