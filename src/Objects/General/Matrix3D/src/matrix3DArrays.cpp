// Arrays of points and vectors, and many products per call: the checks of
// the caller's arguments and the one choice of kernel (matrix3DKernel.h).
#include <cstdint>

#include "Matrix3D.h"
#include "matrix3DArrayKernelNames.h"
#include "matrix3DFailure.h"
#include "matrix3DKernel.h"

namespace {

// The decimal digits of n: printf has no portable size_t format on every
// C library the library runs on (msvcrt).
const char* decimal(size_t n, char (&text)[24]) {
  char* p = text + sizeof text - 1;
  *p = '\0';
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  return p;
}

// A count whose elements of `size` bytes do not fit in memory, or a null
// array with a count above 0: a caller's mistake.
void check(const char* function, size_t count, size_t size, const void* a, const void* b,
           const void* c) {
  if (count > SIZE_MAX / size) {
    char text[24];
    m3dFail("Count %s is too large in %s: its bytes overflow size_t\n", decimal(count, text),
            function);
  }
  if (count > 0 && (a == nullptr || b == nullptr || c == nullptr)) {
    m3dFail("Null array in %s\n", function);
  }
}

enum class Kernel { kFour, kAvx, kAvx512 };

inline Kernel chosenKernel() {
#if defined(MATRIX3D_ARRAYS_AVX) && M3D_HAVE_AVX
  if (M3D_USE_AVX512()) return Kernel::kAvx512;
  if (M3D_USE_AVX()) return Kernel::kAvx;
#endif
  return Kernel::kFour;
}

void points(Matrix3D M, const float* in, float* out, size_t count, float w) {
  switch (chosenKernel()) {
#if defined(MATRIX3D_ARRAYS_AVX)
    case Kernel::kAvx512:
      return m3dPointsAvx512(M, in, out, count, w);
    case Kernel::kAvx:
      return m3dPointsAvx(M, in, out, count, w);
#endif
    default:
      return m3dPoints4(M, in, out, count, w);
  }
}

}  // namespace

extern "C" void matrix3DMultiplyPoints(Matrix3D Matrix, const float* in, float* out, size_t count) {
  check("matrix3DMultiplyPoints", count, 3 * sizeof(float), Matrix, in, out);
  if (count > 0) points(Matrix, in, out, count, 1.0f);
}

extern "C" void matrix3DMultiplyDirections(Matrix3D Matrix, const float* in, float* out,
                                           size_t count) {
  check("matrix3DMultiplyDirections", count, 3 * sizeof(float), Matrix, in, out);
  if (count > 0) points(Matrix, in, out, count, 0.0f);
}

extern "C" void matrix3DMultiplyVectors(Matrix3D Matrix, const float* in, float* out,
                                        size_t count) {
  check("matrix3DMultiplyVectors", count, 4 * sizeof(float), Matrix, in, out);
  if (count == 0) return;
  switch (chosenKernel()) {
#if defined(MATRIX3D_ARRAYS_AVX)
    case Kernel::kAvx512:
      return m3dVectorsAvx512(Matrix, in, out, count);
    case Kernel::kAvx:
      return m3dVectorsAvx(Matrix, in, out, count);
#endif
    default:
      return m3dVectors4(Matrix, in, out, count);
  }
}

extern "C" void matrix3DMultiplyMany(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count) {
  check("matrix3DMultiplyMany", count, sizeof(Matrix3D), out, A, B);
  if (count == 0) return;
  switch (chosenKernel()) {
#if defined(MATRIX3D_ARRAYS_AVX)
    case Kernel::kAvx512:
      return m3dManyAvx512(out, A, B, count);
    case Kernel::kAvx:
      return m3dManyAvx(out, A, B, count);
#endif
    default:
      return m3dMany4(out, A, B, count);
  }
}

extern "C" void matrix3DMultiplyEach(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count) {
  check("matrix3DMultiplyEach", count, sizeof(Matrix3D), out, A, B);
  if (count == 0) return;
  switch (chosenKernel()) {
#if defined(MATRIX3D_ARRAYS_AVX)
    case Kernel::kAvx512:
      return m3dEachAvx512(out, A, B, count);
    case Kernel::kAvx:
      return m3dEachAvx(out, A, B, count);
#endif
    default:
      return m3dEach4(out, A, B, count);
  }
}
