/*
 * kernels/dispatch.h - the one choice of kernel width, made per call:
 * four lanes (the path's own, kernels/bodies.h built into the caller), AVX
 * or AVX-512 (kernels/avx.cpp, kernels/avx512.cpp), where the
 * build holds them (MATRIX3D_KERNELS_AVX / _AVX512, set by CMake) and the
 * processor has them. In a build for AVX (-mavx) or AVX-512 the test is
 * constant. MATRIX3D_KERNEL_SSE2 / _AVX / _AVX512 (the CMake option
 * MATRIX3D_KERNEL) force one, for testing each: all give the same bits.
 *
 *   M3D_DISPATCH(widest, name, args...)  returns m3d<name>4, m3d<name>Avx
 *                  or m3d<name>Avx512 of args, at most `widest`: kAvx for
 *                  the product and the inverse (a sixteen-lane product
 *                  would lengthen its chain), kAvx512 for the arrays
 */
#ifndef MATRIX3D_DISPATCH_H
#define MATRIX3D_DISPATCH_H

#include <cstddef>

#include "Matrix3D.h"
#include "kernels/bodies.h"

enum class m3dWidth { kFour, kAvx, kAvx512 };

#if defined(MATRIX3D_KERNELS_AVX)
#define M3D_DECLARE_KERNELS(suffix)                                                            \
  M3D_INTERNAL void m3dPoints##suffix(Matrix3D M, const float* in, float* out, size_t count,   \
                                      float w);                                                \
  M3D_INTERNAL void m3dVectors##suffix(Matrix3D M, const float* in, float* out, size_t count); \
  M3D_INTERNAL void m3dMany##suffix(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count);    \
  M3D_INTERNAL void m3dEach##suffix(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count);
M3D_DECLARE_KERNELS(Avx)
M3D_INTERNAL void m3dProductAvx(Matrix3D A, Matrix3D B, Matrix3D dst);
M3D_INTERNAL void m3dInverseAvx(Matrix3D mat);
#if defined(MATRIX3D_KERNELS_AVX512)
M3D_DECLARE_KERNELS(Avx512)
#endif
#undef M3D_DECLARE_KERNELS

#if defined(__AVX__) || defined(MATRIX3D_KERNEL_AVX) || defined(MATRIX3D_KERNEL_AVX512)
#define M3D_HAS_AVX() true
#elif M3D_CPU_DISPATCH
/* Reads the compiler runtime's processor model (set up before main; until
 * then it reports no AVX, and the four-lane kernel gives the same bits). */
#define M3D_HAS_AVX() __builtin_cpu_supports("avx")
#else
#define M3D_HAS_AVX() false
#endif
#if !defined(MATRIX3D_KERNELS_AVX512) || defined(MATRIX3D_KERNEL_AVX)
#define M3D_HAS_AVX512() false
#elif defined(__AVX512F__) || defined(MATRIX3D_KERNEL_AVX512)
#define M3D_HAS_AVX512() true
#elif M3D_CPU_DISPATCH
/* True only where the system saves the 512-bit registers too. */
#define M3D_HAS_AVX512() __builtin_cpu_supports("avx512f")
#else
#define M3D_HAS_AVX512() false
#endif

inline m3dWidth m3dChosenWidth(m3dWidth widest) {
  // The array kernels (widest kAvx512) run on four lanes on 32-bit x86,
  // which has eight vector registers.
  if (widest == m3dWidth::kAvx512 && !M3D_ARCH_X86_64) return m3dWidth::kFour;
  if (widest == m3dWidth::kAvx512 && M3D_HAS_AVX512()) return m3dWidth::kAvx512;
  if (M3D_HAS_AVX()) return m3dWidth::kAvx;
  return m3dWidth::kFour;
}
#else
inline m3dWidth m3dChosenWidth(m3dWidth) { return m3dWidth::kFour; }
#endif

#define M3D_DISPATCH_kAvx(name, ...)
#if defined(MATRIX3D_KERNELS_AVX512)
#define M3D_DISPATCH_kAvx512(name, ...) \
  case m3dWidth::kAvx512:               \
    return m3d##name##Avx512(__VA_ARGS__);
#else
#define M3D_DISPATCH_kAvx512(name, ...)
#endif
#if defined(MATRIX3D_KERNELS_AVX)
#define M3D_DISPATCH(widest, name, ...)                          \
  switch (m3dChosenWidth(m3dWidth::widest)) {                    \
    M3D_DISPATCH_##widest(name, __VA_ARGS__) case m3dWidth::kAvx \
        : return m3d##name##Avx(__VA_ARGS__);                    \
    default:                                                     \
      return m3d##name##4(__VA_ARGS__);                          \
  }
#else
#define M3D_DISPATCH(widest, name, ...) return m3d##name##4(__VA_ARGS__)
#endif

#endif /* MATRIX3D_DISPATCH_H */
