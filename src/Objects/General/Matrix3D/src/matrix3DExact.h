/*
 * matrix3DExact.h - compile-time guards for exact single-precision
 * arithmetic, included first by every arithmetic source of the library.
 *
 * The build passes options that undo -ffast-math and FMA contraction; these
 * checks stop a build that bypasses them, and M3D_ROUNDED pins a rounded
 * product in a register so that no compiler can fuse it into the next sum.
 */
#ifndef MATRIX3D_EXACT_H
#define MATRIX3D_EXACT_H

#include <cfloat>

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
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "Matrix3D needs float arithmetic evaluated in float (FLT_EVAL_METHOD 0)"
#endif
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__SSE_MATH__)
#error "Matrix3D needs SSE float arithmetic on x86 (-mfpmath=sse)"
#endif

#if defined(__clang__)
#pragma clang fp contract(off)
#endif

/* M3D_ROUNDED(x): x, already rounded, is opaque to the optimiser from here. */
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define M3D_ROUNDED(x) __asm__("" : "+x"(x))
#elif defined(__aarch64__) && (defined(__GNUC__) || defined(__clang__))
#define M3D_ROUNDED(x) __asm__("" : "+w"(x))
#else
#define M3D_ROUNDED(x) ((void)0) /* relies on -ffp-contract=off */
#endif

/*
 * The floating-point environment. The formulas assume round-to-nearest
 * without flush-to-zero, but a program may run otherwise: one linked with
 * -ffast-math sets FTZ and DAZ at start-up, and any may change the rounding
 * mode. M3D_DEFAULT_FP(statement) runs the statement in the default mode,
 * restoring the caller's afterwards; the check costs one read of MXCSR.
 */
#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE__)
#include <xmmintrin.h>
/* Rounding control (bits 13-14), flush-to-zero (15), denormals-are-zero (6). */
#define M3D_MXCSR_NONDEFAULT 0xE040u
#define M3D_DEFAULT_FP(statement)                                     \
  do {                                                                \
    const unsigned int m3dCsr_ = _mm_getcsr();                        \
    if (__builtin_expect((m3dCsr_ & M3D_MXCSR_NONDEFAULT) != 0, 0)) { \
      _mm_setcsr(m3dCsr_ & ~M3D_MXCSR_NONDEFAULT);                    \
      statement;                                                      \
      _mm_setcsr(m3dCsr_);                                            \
    } else {                                                          \
      statement;                                                      \
    }                                                                 \
  } while (0)
#else
#define M3D_DEFAULT_FP(statement) \
  do {                            \
    statement;                    \
  } while (0)
#endif

#endif /* MATRIX3D_EXACT_H */
