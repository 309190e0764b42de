// An MPFR number of 256 bits, for exact references: enough that sums of
// products of floats and doubles are exact.
#ifndef MATRIX3D_TEST_MPFR_EXACT_H
#define MATRIX3D_TEST_MPFR_EXACT_H

#include <mpfr.h>

struct Exact {
  mpfr_t v;
  Exact() { mpfr_init2(v, 256); }
  ~Exact() { mpfr_clear(v); }
  Exact(const Exact&) = delete;
  Exact& operator=(const Exact&) = delete;
};

#endif
