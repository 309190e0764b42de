// The array kernels on eight lanes, compiled with -mavx: called only where the processor has AVX.
#define M3D_WIDE_AVX 1
#include "matrix3DArrayKernels.h"
