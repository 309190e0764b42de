/*
 * text/real_as_read.h - a float written without loss as the matrix file
 * reader reads it back (its one parse, stringGetNthRealData, then the
 * narrowing to float). Inline for the lossless writers, which set the
 * default environment for the whole file; matrix3DRealText sets it per
 * number.
 */
#ifndef MATRIX3D_TEXT_REAL_AS_READ_H
#define MATRIX3D_TEXT_REAL_AS_READ_H

#include "StringModule.h"
#include "fp/default_env.h"
#include "text/real_exact.h"
#include "text/real_from_double.h"

// With guard, the read back rounds to nearest whatever the caller's mode.
template <bool guard = false>
inline char* m3dAppendRealAsRead(char* out, float x) {
  return m3dAppendRealExact(out, x, [](const char* field) {
    if (guard) {
      const m3dNearestRounding nearest;
      return m3dRealFromDouble(stringGetNthRealData(field, 1, STRING_SEPARATORS));
    }
    return m3dRealFromDouble(stringGetNthRealData(field, 1, STRING_SEPARATORS));
  });
}

#endif /* MATRIX3D_TEXT_REAL_AS_READ_H */
