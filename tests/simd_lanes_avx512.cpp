// The sixteen-lane primitives, compiled with -mavx512f (simd_lanes.h); run
// only where the processor has AVX-512F.
#if defined(__GNUC__) && !defined(__clang__)
// As in kernels/avx512.cpp: GCC 12's own intrinsics.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "simd/avx512/lanes.h"
#include "simd/packet.h"
#include "simd_lanes.h"

const LaneOps kAvx512Lanes = LanesOf<16>::ops;
