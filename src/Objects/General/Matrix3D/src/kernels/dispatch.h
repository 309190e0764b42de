/*
 * kernels/dispatch.h - which kernel a call runs: one switch per kernel
 * (one test for the inverse, whose kernel is short enough for the layout of
 * its call to show), each case a named function, as m3dPoints ->
 * m3dPointsAvx512, m3dPointsAvx or m3dPoints4.
 *
 * Which kernels exist is CMake's decision alone (the library's
 * CMakeLists.txt), passed as definitions that this file follows:
 *   MATRIX3D_KERNELS_AVX         kernels/avx.cpp: m3dProductAvx, m3dInverseAvx
 *   MATRIX3D_KERNELS_AVX_ARRAYS  kernels/avx_arrays.cpp: m3dPointsAvx,
 *                                m3dVectorsAvx, m3dManyAvx, m3dEachAvx
 *   MATRIX3D_KERNELS_AVX512      kernels/avx512.cpp: m3dPointsAvx512,
 *                                m3dVectorsAvx512, m3dManyAvx512, m3dEachAvx512
 *   MATRIX3D_KERNELS_AVX2        (AVX2 and FMA) rotation/quaternion_avx2.cpp:
 *                                m3dQuaternionSetAvx2; rotation/euler_avx2.cpp:
 *                                kM3dEulerSetAvx2; rotation/axis_angle_avx2.cpp:
 *                                m3dRotationSetAvx2
 *   MATRIX3D_KERNEL_FORCED       the CMake option MATRIX3D_KERNEL named one
 *                                width: the widest built runs, unasked
 * The four-lane kernels, the path's own, are inline here. Otherwise the
 * widest built kernel that the processor runs is taken, asked per call (a
 * load and a test); in a build for AVX (-mavx) or AVX-512 the answer is
 * constant. Every kernel gives the same bits.
 */
#ifndef MATRIX3D_DISPATCH_H
#define MATRIX3D_DISPATCH_H

#include <cstddef>

#include "Matrix3D.h"
#include "errors/refusal.h"
#include "kernels/bodies.h"

#if defined(MATRIX3D_KERNELS_AVX)
M3D_INTERNAL void m3dProductAvx(Matrix3D A, Matrix3D B, Matrix3D dst);
M3D_INTERNAL void m3dInverseAvx(Matrix3D mat);
#endif
#if defined(MATRIX3D_KERNELS_AVX_ARRAYS)
M3D_INTERNAL void m3dPointsAvx(Matrix3D M, const float* in, float* out, size_t count, float w);
M3D_INTERNAL void m3dVectorsAvx(Matrix3D M, const float* in, float* out, size_t count);
M3D_INTERNAL void m3dManyAvx(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count);
M3D_INTERNAL void m3dEachAvx(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count);
#endif
#if defined(MATRIX3D_KERNELS_AVX512)
M3D_INTERNAL void m3dPointsAvx512(Matrix3D M, const float* in, float* out, size_t count, float w);
M3D_INTERNAL void m3dVectorsAvx512(Matrix3D M, const float* in, float* out, size_t count);
M3D_INTERNAL void m3dManyAvx512(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count);
M3D_INTERNAL void m3dEachAvx512(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count);
#endif
#if defined(MATRIX3D_KERNELS_AVX2)
M3D_INTERNAL int m3dQuaternionSetAvx2(Matrix3D Matrix, float w, float x, float y, float z,
                                      long mode, m3dRefusal refusal);
// The block of matrix3DRotationSet (degrees) or ...Radians for a usable
// axis (squared = (x x + y y) + z z in double), an angle of the inline
// reduction with its sine, cosine and 1 - cosine in double, rounding to
// nearest.
M3D_INTERNAL int m3dRotationSetAvx2(Matrix3D Matrix, float ax, float ay, float az, float angle,
                                    long mode, double squared, double s, double c, double v,
                                    bool degrees);
#endif

namespace {

// The four-lane kernels, built into their callers.
inline void m3dProduct4(Matrix3D A, Matrix3D B, Matrix3D dst) {
  kernels::product<m3dPacket<4>>(A, B, dst);
}
inline void m3dInverse4(Matrix3D mat) { kernels::inverse(mat); }
inline void m3dPoints4(Matrix3D M, const float* in, float* out, size_t count, float w) {
  kernels::points<m3dPacket<4>>(M, in, out, count, w);
}
inline void m3dVectors4(Matrix3D M, const float* in, float* out, size_t count) {
  kernels::vectors<m3dPacket<4>>(M, in, out, count);
}
inline void m3dMany4(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count) {
  kernels::many<m3dPacket<4>>(out, A, B, count);
}
inline void m3dEach4(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count) {
  kernels::each<m3dPacket<4>>(out, A, B, count);
}

enum class m3dKernel { kFour, kAvx, kAvx512 };

// Whether this processor runs the AVX and the AVX-512 kernels: the
// compiler runtime's processor model, set up before main (until then it
// reports neither, and the four-lane kernels give the same bits).
#if defined(MATRIX3D_KERNELS_AVX)
inline bool m3dRunsAvx() {
#if M3D_ISA_AVX || defined(MATRIX3D_KERNEL_FORCED)
  return true;
#else
  return __builtin_cpu_supports("avx");
#endif
}
#endif
#if defined(MATRIX3D_KERNELS_AVX512)
inline bool m3dRunsAvx512() {
#if M3D_ISA_AVX512F || defined(MATRIX3D_KERNEL_FORCED)
  return true;
#else
  // True only where the system saves the 512-bit registers too.
  return __builtin_cpu_supports("avx512f");
#endif
}
#endif

#if defined(MATRIX3D_KERNELS_AVX2)
inline bool m3dRunsAvx2() {
#if M3D_ISA_AVX2 || defined(MATRIX3D_KERNEL_FORCED)
  return true;
#else
  return __builtin_cpu_supports("avx2");
#endif
}
// AVX2 and FMA (every AVX-512 processor has both).
inline bool m3dRunsAvx2Fma() {
#if (M3D_ISA_AVX2 && M3D_ISA_FMA) || defined(MATRIX3D_KERNEL_FORCED)
  return true;
#else
  return m3dRunsAvx2() && __builtin_cpu_supports("fma");
#endif
}
#endif

// The product and the inverse stop at AVX: a sixteen-lane product would
// lengthen its chain.
inline m3dKernel m3dProductKernel() {
#if defined(MATRIX3D_KERNELS_AVX)
  if (m3dRunsAvx()) return m3dKernel::kAvx;
#endif
  return m3dKernel::kFour;
}

inline m3dKernel m3dArrayKernel() {
#if defined(MATRIX3D_KERNELS_AVX512)
  if (m3dRunsAvx512()) return m3dKernel::kAvx512;
#endif
#if defined(MATRIX3D_KERNELS_AVX_ARRAYS)
  if (m3dRunsAvx()) return m3dKernel::kAvx;
#endif
  return m3dKernel::kFour;
}

// The switches.

inline void m3dProduct(Matrix3D A, Matrix3D B, Matrix3D dst) {
  switch (m3dProductKernel()) {
#if defined(MATRIX3D_KERNELS_AVX)
    case m3dKernel::kAvx:
      return m3dProductAvx(A, B, dst);
#endif
    default:
      return m3dProduct4(A, B, dst);
  }
}

#if defined(MATRIX3D_KERNELS_AVX) && M3D_ISA_AVX
// A build for AVX has the four-lane kernel in VEX encodings too: built into
// the caller, with no jump to the AVX unit.
inline void m3dInverse(Matrix3D mat) { m3dInverse4(mat); }
#elif defined(MATRIX3D_KERNELS_AVX)
// Where the AVX kernel is built, the four-lane one is out of line too, so
// that the call to the AVX one falls through to a jump: a taken branch to
// a jump to it cost the batch inverse, a kernel of some twenty
// instructions, about a tenth of its time.
M3D_OUT_OF_LINE inline void m3dInverse4OutOfLine(Matrix3D mat) { m3dInverse4(mat); }
inline void m3dInverse(Matrix3D mat) {
  if (__builtin_expect(m3dProductKernel() == m3dKernel::kAvx, 1)) return m3dInverseAvx(mat);
  return m3dInverse4OutOfLine(mat);
}
#else
inline void m3dInverse(Matrix3D mat) { m3dInverse4(mat); }
#endif

inline void m3dPoints(Matrix3D M, const float* in, float* out, size_t count, float w) {
  switch (m3dArrayKernel()) {
#if defined(MATRIX3D_KERNELS_AVX512)
    case m3dKernel::kAvx512:
      return m3dPointsAvx512(M, in, out, count, w);
#endif
#if defined(MATRIX3D_KERNELS_AVX_ARRAYS)
    case m3dKernel::kAvx:
      return m3dPointsAvx(M, in, out, count, w);
#endif
    default:
      return m3dPoints4(M, in, out, count, w);
  }
}

inline void m3dVectors(Matrix3D M, const float* in, float* out, size_t count) {
  switch (m3dArrayKernel()) {
#if defined(MATRIX3D_KERNELS_AVX512)
    case m3dKernel::kAvx512:
      return m3dVectorsAvx512(M, in, out, count);
#endif
#if defined(MATRIX3D_KERNELS_AVX_ARRAYS)
    case m3dKernel::kAvx:
      return m3dVectorsAvx(M, in, out, count);
#endif
    default:
      return m3dVectors4(M, in, out, count);
  }
}

inline void m3dMany(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count) {
  switch (m3dArrayKernel()) {
#if defined(MATRIX3D_KERNELS_AVX512)
    case m3dKernel::kAvx512:
      return m3dManyAvx512(out, A, B, count);
#endif
#if defined(MATRIX3D_KERNELS_AVX_ARRAYS)
    case m3dKernel::kAvx:
      return m3dManyAvx(out, A, B, count);
#endif
    default:
      return m3dMany4(out, A, B, count);
  }
}

inline void m3dEach(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count) {
  switch (m3dArrayKernel()) {
#if defined(MATRIX3D_KERNELS_AVX512)
    case m3dKernel::kAvx512:
      return m3dEachAvx512(out, A, B, count);
#endif
#if defined(MATRIX3D_KERNELS_AVX_ARRAYS)
    case m3dKernel::kAvx:
      return m3dEachAvx(out, A, B, count);
#endif
    default:
      return m3dEach4(out, A, B, count);
  }
}

}  // namespace

#endif /* MATRIX3D_DISPATCH_H */
