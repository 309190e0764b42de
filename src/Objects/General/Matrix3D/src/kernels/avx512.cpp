// The array kernels on sixteen lanes, compiled with -mavx512f: called only
// where the processor has AVX-512F (kernels/dispatch.h).
#define M3D_KERNEL_AVX512 1
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12's AVX-512 intrinsics pass _mm512_undefined_ps() as the unused
// merge operand, which its own -Wuninitialized reports once inlined.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "kernels/bodies.h"
