/*
 * fp/exact.h - compile-time guards for exact single-precision
 * arithmetic, included (directly or through simd/packet.h) by every source
 * of the library that computes with floats, before any of its code.
 *
 * The build passes options that undo -ffast-math and FMA contraction; these
 * checks stop a build that bypasses them, and M3D_ROUNDED pins a rounded
 * product in a register so that no compiler can fuse it into the next sum.
 */
#ifndef MATRIX3D_EXACT_H
#define MATRIX3D_EXACT_H

#include <cfloat>

#include "fp/arch.h"

#if defined(__FAST_MATH__)
#error "Matrix3D must not be compiled with -ffast-math: results would not be exact"
#endif
#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "Matrix3D must not be compiled with -ffinite-math-only: it handles inf and NaN"
#endif
#if defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__)
#error "Matrix3D must not be compiled with -fassociative-math or -freciprocal-math"
#endif
#if defined(__NO_SIGNED_ZEROS__)
#error "Matrix3D must not be compiled with -fno-signed-zeros: +0.0 and -0.0 differ"
#endif
#if M3D_COMPILER_MSVC
/* MSVC: /fp:fast and /fp:contract (Visual Studio 2022) allow what the
 * flags above do; SSE2 float arithmetic evaluates in float. */
#if defined(_M_FP_FAST)
#error "Matrix3D must not be compiled with /fp:fast: results would not be exact"
#endif
#if defined(_M_FP_CONTRACT) || (M3D_MSVC_VERSION < 1930 && M3D_ISA_AVX2)
#error "Matrix3D must not be compiled with /fp:contract (nor /arch:AVX2 before VS 2022)"
#endif
#if M3D_ARCH_X86 && !M3D_ARCH_X86_64 && !M3D_ISA_SSE2
#error "Matrix3D needs SSE2 float arithmetic on 32-bit x86 (/arch:SSE2)"
#endif
#if !defined(FLT_EVAL_METHOD)
#define FLT_EVAL_METHOD 0
#endif
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "Matrix3D needs float arithmetic evaluated in float (FLT_EVAL_METHOD 0)"
#endif
#if M3D_ARCH_X86 && M3D_GNU_ASM && !M3D_ISA_SSE_MATH
#error "Matrix3D needs SSE float arithmetic on x86 (-mfpmath=sse)"
#endif

#if M3D_COMPILER_CLANG
#pragma clang fp contract(off)
#endif

/*
 * Clang defines none of GCC's macros for -fno-signed-zeros,
 * -fassociative-math, -freciprocal-math or -fno-honor-nans/-infinities, so
 * its optimiser is asked instead: each expression below becomes a constant
 * only if one of those rewrites is allowed, and a call to a function marked
 * `error` that survives optimisation stops the build. (An unoptimised build
 * makes no such rewrites and passes. fp/arch.h says where the builtins are.)
 */
#if M3D_CLANG_OPTIMISER_CHECKS
void m3dBuiltWithNoSignedZeros(void) __attribute__((
    error("Matrix3D must not be compiled with -fno-signed-zeros: +0.0 and -0.0 differ")));
void m3dBuiltWithAssociativeMath(void)
    __attribute__((error("Matrix3D must not be compiled with -fassociative-math")));
void m3dBuiltWithReciprocalMath(void)
    __attribute__((error("Matrix3D must not be compiled with -freciprocal-math")));
void m3dBuiltWithoutNaNs(void)
    __attribute__((error("Matrix3D must not be compiled with -fno-honor-nans: it handles NaN")));
void m3dBuiltWithoutInfinities(void) __attribute__((
    error("Matrix3D must not be compiled with -fno-honor-infinities: it handles inf")));

/* A macro: __builtin_constant_p gives up at once on a function call. */
#define M3D_BITS_OF(x) __builtin_bit_cast(unsigned, (x))

static __attribute__((used)) void m3dCheckFloatingPointOptions(float x) {
  /* -0 + 0 is +0: only without signed zeros is x + 0 the same as x. */
  if (__builtin_constant_p(M3D_BITS_OF(x + 0.0f) - M3D_BITS_OF(x))) m3dBuiltWithNoSignedZeros();
  if (__builtin_constant_p(M3D_BITS_OF((x + 1.0f) + 1.0f) - M3D_BITS_OF(x + 2.0f)))
    m3dBuiltWithAssociativeMath();
  if (__builtin_constant_p(M3D_BITS_OF(x / 3.0f) - M3D_BITS_OF(x * (1.0f / 3.0f))))
    m3dBuiltWithReciprocalMath();
  if (__builtin_constant_p(x != x)) m3dBuiltWithoutNaNs();
  if (__builtin_constant_p(__builtin_isinf(x))) m3dBuiltWithoutInfinities();
}
#undef M3D_BITS_OF
#endif

/* M3D_ROUNDED(x): x, already rounded, is opaque to the optimiser from here. */
#if defined(M3D_ARCH_FLOAT_REG)
#define M3D_ROUNDED(x) __asm__("" : "+" M3D_ARCH_FLOAT_REG(x))
#else
#define M3D_ROUNDED(x) ((void)0) /* relies on -ffp-contract=off */
#endif

#endif /* MATRIX3D_EXACT_H */
