// The kernels on eight lanes (the inverse on four, VEX-encoded), compiled
// with -mavx: called only where the processor has AVX (kernels/dispatch.h).
#define M3D_KERNEL_AVX 1
#include "kernels/bodies.h"
