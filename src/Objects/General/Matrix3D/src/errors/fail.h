/*
 * errors/fail.h - how the library reports invalid input: one line on
 * standard error, then exit status 1. Out of line and cold, so that the
 * checks cost the common path one compare and branch.
 */
#ifndef MATRIX3D_FAILURE_H
#define MATRIX3D_FAILURE_H

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "fp/arch.h"

#define M3D_FAILURE_ATTRIBUTES M3D_NORETURN M3D_OUT_OF_LINE M3D_PRINTF(1, 2)

M3D_FAILURE_ATTRIBUTES static void m3dFail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::exit(1);
}

#endif /* MATRIX3D_FAILURE_H */
