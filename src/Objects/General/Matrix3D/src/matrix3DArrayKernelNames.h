/*
 * matrix3DArrayKernelNames.h - the builds of the array kernels
 * (matrix3DArrayKernels.h) and their entry points: m3dPoints4 ... for the
 * path's four lanes, m3dPointsAvx ... and m3dPointsAvx512 ... where the
 * build holds them (x86-64 with GCC or clang: MATRIX3D_ARRAYS_AVX, set by
 * CMake with the sources built for AVX and AVX-512).
 */
#ifndef MATRIX3D_ARRAY_KERNEL_NAMES_H
#define MATRIX3D_ARRAY_KERNEL_NAMES_H

#include <cstddef>

#include "Matrix3D.h"

#if defined(M3D_WIDE_AVX512)
#define M3D_ARRAY_KERNEL(name) m3d##name##Avx512
#elif defined(M3D_WIDE_AVX)
#define M3D_ARRAY_KERNEL(name) m3d##name##Avx
#else
#define M3D_ARRAY_KERNEL(name) m3d##name##4
#endif

#define M3D_DECLARE_ARRAY_KERNELS(suffix)                                                 \
  void m3dPoints##suffix(Matrix3D M, const float* in, float* out, size_t count, float w); \
  void m3dVectors##suffix(Matrix3D M, const float* in, float* out, size_t count);         \
  void m3dMany##suffix(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count);            \
  void m3dEach##suffix(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count);

M3D_DECLARE_ARRAY_KERNELS(4)
#if defined(MATRIX3D_ARRAYS_AVX)
M3D_DECLARE_ARRAY_KERNELS(Avx)
M3D_DECLARE_ARRAY_KERNELS(Avx512)
#endif

#endif /* MATRIX3D_ARRAY_KERNEL_NAMES_H */
