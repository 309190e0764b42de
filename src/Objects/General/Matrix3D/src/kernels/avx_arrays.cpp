// The array kernels on eight lanes, compiled with -mavx: called only where
// the processor has AVX and not AVX-512F (kernels/dispatch.h).
#include "kernels/bodies.h"
#include "simd/avx/lanes.h"

M3D_INTERNAL void m3dPointsAvx(Matrix3D M, const float* in, float* out, size_t count, float w) {
  kernels::points<m3dPacket<8>>(M, in, out, count, w);
}

M3D_INTERNAL void m3dVectorsAvx(Matrix3D M, const float* in, float* out, size_t count) {
  kernels::vectors<m3dPacket<8>>(M, in, out, count);
}

M3D_INTERNAL void m3dManyAvx(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count) {
  kernels::many<m3dPacket<8>>(out, A, B, count);
}

M3D_INTERNAL void m3dEachAvx(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count) {
  kernels::each<m3dPacket<8>>(out, A, B, count);
}
