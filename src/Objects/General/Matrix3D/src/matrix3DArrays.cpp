// Arrays of points and vectors, and many products per call: the checks of
// the caller's arguments and the kernels of matrix3DKernels.h, chosen per call
// (matrix3DDispatch.h).
#include <cstdint>

#include "Matrix3D.h"
#include "matrix3DDispatch.h"
#include "matrix3DFailure.h"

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

}  // namespace

extern "C" void matrix3DMultiplyPoints(Matrix3D Matrix, const float* in, float* out, size_t count) {
  check("matrix3DMultiplyPoints", count, 3 * sizeof(float), Matrix, in, out);
  if (count > 0) M3D_DISPATCH(kAvx512, Points, Matrix, in, out, count, 1.0f);
}

extern "C" void matrix3DMultiplyDirections(Matrix3D Matrix, const float* in, float* out,
                                           size_t count) {
  check("matrix3DMultiplyDirections", count, 3 * sizeof(float), Matrix, in, out);
  if (count > 0) M3D_DISPATCH(kAvx512, Points, Matrix, in, out, count, 0.0f);
}

extern "C" void matrix3DMultiplyVectors(Matrix3D Matrix, const float* in, float* out,
                                        size_t count) {
  check("matrix3DMultiplyVectors", count, 4 * sizeof(float), Matrix, in, out);
  if (count == 0) return;
  M3D_DISPATCH(kAvx512, Vectors, Matrix, in, out, count);
}

extern "C" void matrix3DMultiplyMany(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count) {
  check("matrix3DMultiplyMany", count, sizeof(Matrix3D), out, A, B);
  if (count == 0) return;
  M3D_DISPATCH(kAvx512, Many, out, A, B, count);
}

extern "C" void matrix3DMultiplyEach(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count) {
  check("matrix3DMultiplyEach", count, sizeof(Matrix3D), out, A, B);
  if (count == 0) return;
  M3D_DISPATCH(kAvx512, Each, out, A, B, count);
}
