// The array kernels on sixteen lanes, compiled with -mavx512f: called only
// where the processor has AVX-512F (kernels/dispatch.h).
#include "fp/arch.h"
#if M3D_COMPILER_GCC
// GCC 12's AVX-512 intrinsics pass _mm512_undefined_ps() as the unused
// merge operand, which its own -Wuninitialized reports once inlined.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "kernels/bodies.h"
#include "simd/avx512/lanes.h"

M3D_INTERNAL void m3dPointsAvx512(Matrix3D M, const float* in, float* out, size_t count, float w) {
  kernels::points<m3dPacket<16>>(M, in, out, count, w);
}

M3D_INTERNAL void m3dVectorsAvx512(Matrix3D M, const float* in, float* out, size_t count) {
  kernels::vectors<m3dPacket<16>>(M, in, out, count);
}

M3D_INTERNAL void m3dManyAvx512(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count) {
  kernels::many<m3dPacket<16>>(out, A, B, count);
}

M3D_INTERNAL void m3dEachAvx512(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count) {
  kernels::each<m3dPacket<16>>(out, A, B, count);
}
