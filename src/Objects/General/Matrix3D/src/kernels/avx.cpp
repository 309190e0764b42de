// The product and the inverse in AVX, compiled with -mavx: the product on
// eight lanes, the inverse on four in VEX encodings. Called only where the
// processor has AVX (kernels/dispatch.h).
#include "kernels/bodies.h"
#include "simd/avx/lanes.h"

M3D_INTERNAL void m3dProductAvx(Matrix3D A, Matrix3D B, Matrix3D dst) {
  kernels::product<m3dPacket<8>>(A, B, dst);
}

M3D_INTERNAL void m3dInverseAvx(Matrix3D mat) { kernels::inverse(mat); }
