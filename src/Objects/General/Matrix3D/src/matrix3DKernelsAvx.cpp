// The kernels on eight lanes (the inverse on four, VEX-encoded), compiled
// with -mavx: called only where the processor has AVX (matrix3DDispatch.h).
#define M3D_KERNEL_AVX 1
#include "matrix3DKernels.h"
