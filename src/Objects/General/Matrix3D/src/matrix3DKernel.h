/*
 * matrix3DKernel.h - which kernel the product and the inverse run on
 * x86: the four-lane SSE2 one, or the AVX one where the processor has
 * AVX (tested per call in a default build, fixed in an -mavx build); and
 * whether the array kernels may take AVX-512 (M3D_USE_AVX512, the same
 * way). MATRIX3D_KERNEL_SSE2 / _AVX / _AVX512 (the CMake option
 * MATRIX3D_KERNEL) force one, for testing each: all give the same bits.
 */
#ifndef MATRIX3D_KERNEL_H
#define MATRIX3D_KERNEL_H

#include "matrix3DSimd.h"

#if M3D_SSE && !defined(MATRIX3D_KERNEL_SSE2)
#include "simd/avx/matrix3DSimdAvx.h"
#define M3D_HAVE_AVX 1
#if defined(__AVX__) || defined(MATRIX3D_KERNEL_AVX) || defined(MATRIX3D_KERNEL_AVX512)
#define M3D_USE_AVX() 1
#else
/* Reads the compiler runtime's processor model (set up before main; until
 * then it reports no AVX, and the four-lane kernel gives the same bits). */
#define M3D_USE_AVX() __builtin_cpu_supports("avx")
#endif
#if defined(MATRIX3D_KERNEL_AVX)
#define M3D_USE_AVX512() 0
#elif defined(__AVX512F__) || defined(MATRIX3D_KERNEL_AVX512)
#define M3D_USE_AVX512() 1
#else
/* True only where the system saves the 512-bit registers too. */
#define M3D_USE_AVX512() __builtin_cpu_supports("avx512f")
#endif
#else
#define M3D_HAVE_AVX 0
#define M3D_USE_AVX() 0
#define M3D_USE_AVX512() 0
#endif

#endif /* MATRIX3D_KERNEL_H */
