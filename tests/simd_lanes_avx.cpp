// The eight-lane primitives and the four-lane ones in VEX encodings,
// compiled with -mavx (simd_lanes.h); run only where the processor has AVX.
#include "simd/avx/lanes.h"
#include "simd/packet.h"
#include "simd_lanes.h"

const LaneOps kAvxLanes = LanesOf<8>::ops;
const LaneOps kAvxFourLanes = LanesOf<4>::ops;
