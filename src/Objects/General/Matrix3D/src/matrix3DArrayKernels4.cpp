// The array kernels on the path's four lanes (SSE2, NEON or portable), with the library's flags.
#include "matrix3DArrayKernels.h"
