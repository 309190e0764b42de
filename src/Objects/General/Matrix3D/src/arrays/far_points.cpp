// Points held as doubles far from zero (georeferenced coordinates, where a
// float's spacing is half a metre): mapped as float offsets from a local
// origin by the exact float kernels, and placed back in double.
#include <cmath>
#include <cstdint>

#include "Matrix3D.h"
#include "errors/refusal.h"
#include "fp/default_env.h"
#include "fp/exact.h"
#include "kernels/dispatch.h"

namespace {

const size_t kBlock = 256;  // points whose offsets are mapped in one kernel call

const char kFromOrigin[] = "matrix3DMultiplyPointsFromOrigin";

// The decimal digits of n (msvcrt's printf has no portable size_t format).
const char* decimal(size_t n, char (&text)[24]) {
  char* p = text + sizeof text - 1;
  *p = '\0';
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  return p;
}

int checkArrays(const char* function, size_t count, const void* a, const void* b,
                m3dRefusal refusal) {
  if (count > SIZE_MAX / (3 * sizeof(double))) {
    char text[24];
    return m3dRefuse(refusal, "Count %s is too large in %s: its bytes overflow size_t",
                     decimal(count, text), function);
  }
  if (count > 0 && (a == nullptr || b == nullptr))
    return m3dRefuse(refusal, "Null array in %s", function);
  return 0;
}

// In the default environment (the caller's scope).
int fromOrigin(Matrix3D Matrix, const double Origin[3], const double* in, double* out, size_t count,
               m3dRefusal refusal) {
  if (Matrix == nullptr || Origin == nullptr)
    return m3dRefuse(refusal, "Null matrix or origin in %s", kFromOrigin);
  if (checkArrays(kFromOrigin, count, in, out, refusal)) return 1;
  for (int k = 0; k < 3; k++)
    if (!std::isfinite(Origin[k]))
      return m3dRefuse(refusal, "Origin is not finite in %s", kFromOrigin);
  // A.o + b, in double, each sum from +0 in the order of matrix3DMultiplyVector's.
  double base[3];
  for (int i = 0; i < 3; i++) {
    double sum = 0.0;
    for (int j = 0; j < 3; j++) {
      double product = static_cast<double>(Matrix[j][i]) * Origin[j];
      M3D_ROUNDED(product);
      sum += product;
    }
    sum += static_cast<double>(Matrix[3][i]);
    base[i] = sum;
  }
  // Every offset is checked before anything is written: out may be in.
  for (size_t m = 0; m < 3 * count; m++) {
    const double offset = in[m] - Origin[m % 3];
    if (std::isfinite(offset) && !std::isfinite(static_cast<float>(offset))) {
      char text[24];
      return m3dRefuse(
          refusal, "Point %s (counting from 0) is too far from the origin for a float offset in %s",
          decimal(m / 3, text), kFromOrigin);
    }
  }
  float offsets[3 * kBlock];
  for (size_t first = 0; first < count; first += kBlock) {
    const size_t n = count - first < kBlock ? count - first : kBlock;
    const double* p = in + 3 * first;
    for (size_t m = 0; m < 3 * n; m++) offsets[m] = static_cast<float>(p[m] - Origin[m % 3]);
    m3dPoints(Matrix, offsets, offsets, n, 0.0f);
    double* q = out + 3 * first;
    for (size_t m = 0; m < 3 * n; m++) q[m] = base[m % 3] + static_cast<double>(offsets[m]);
  }
  return 0;
}

// In the default environment: nearbyint rounds halves to even.
int origin(const double* in, size_t count, double Origin[3], m3dRefusal refusal) {
  if (Origin == nullptr) return m3dRefuse(refusal, "Null origin in matrix3DPointsOrigin");
  if (checkArrays("matrix3DPointsOrigin", count, in, Origin, refusal)) return 1;
  for (int k = 0; k < 3; k++) Origin[k] = 0.0;
  for (size_t n = 0; n < count; n++) {
    const double* p = in + 3 * n;
    if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) {
      // + 0.0: no origin component is -0.
      for (int k = 0; k < 3; k++) Origin[k] = std::nearbyint(p[k]) + 0.0;
      break;
    }
  }
  return 0;
}

}  // namespace

extern "C" void matrix3DMultiplyPointsFromOrigin(Matrix3D Matrix, const double Origin[3],
                                                 const double* in, double* out, size_t count) {
  const m3dDefaultFpEnv defaultEnvironment;
  fromOrigin(Matrix, Origin, in, out, count, m3dExiting());
}

extern "C" int matrix3DMultiplyPointsFromOriginChecked(Matrix3D Matrix, const double Origin[3],
                                                       const double* in, double* out, size_t count,
                                                       char* message, size_t size) {
  const m3dDefaultFpEnv defaultEnvironment;
  return fromOrigin(Matrix, Origin, in, out, count, m3dInto(message, size));
}

extern "C" void matrix3DPointsOrigin(const double* in, size_t count, double Origin[3]) {
  const m3dDefaultFpEnv defaultEnvironment;
  origin(in, count, Origin, m3dExiting());
}

extern "C" int matrix3DPointsOriginChecked(const double* in, size_t count, double Origin[3],
                                           char* message, size_t size) {
  const m3dDefaultFpEnv defaultEnvironment;
  return origin(in, count, Origin, m3dInto(message, size));
}
