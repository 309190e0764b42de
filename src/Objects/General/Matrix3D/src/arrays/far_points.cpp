// Points held as doubles far from zero (georeferenced coordinates, where a
// float's spacing is half a metre): mapped as float offsets from a local
// origin by the exact float kernels, and placed back in double.
#include <cfloat>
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

// a + b in double, a the first operand: on x86 and aarch64 an instruction
// pins the order (as fp/arch.h's do for floats), so that which of two NaN
// operands survives is the same in every build; elsewhere the compiler's.
inline double add(double a, double b) {
#if M3D_GNU_ASM && M3D_ARCH_X86 && M3D_ISA_AVX
  double r;
  __asm__("vaddsd %2, %1, %0" : "=x"(r) : "x"(a), "x"(b));
  return r;
#elif M3D_GNU_ASM && M3D_ARCH_X86
  __asm__("addsd %1, %0" : "+x"(a) : "x"(b));
  return a;
#elif M3D_GNU_ASM && M3D_ARCH_AARCH64
  double r;
  __asm__("fadd %d0, %d1, %d2" : "=w"(r) : "w"(a), "w"(b));
  return r;
#else
  double r = a + b;
  M3D_ROUNDED(r);
  return r;
#endif
}

int checkArrays(const char* function, size_t count, const void* a, const void* b,
                m3dRefusal refusal) {
  if (count > SIZE_MAX / (3 * sizeof(double))) {
    char text[24];
    return m3dRefuse(refusal, "Count %s is too large in %s: its bytes overflow size_t",
                     m3dDecimal(count, text), function);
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
      sum = add(sum, product);
    }
    base[i] = add(sum, static_cast<double>(Matrix[3][i]));
  }
  // A finite block maps each finite point to a finite image, or the call
  // refuses: A.o + b beyond the double range, or an offset's image beyond
  // the float range. (A block with inf or NaN gives what the float path
  // gives.) rowSum bounds an image per unit of offset.
  bool finiteBlock = true;
  double rowSum = 0.0;
  for (int i = 0; i < 3; i++) {
    double sum = 0.0;
    for (int j = 0; j < 3; j++) sum += std::fabs(static_cast<double>(Matrix[j][i]));
    finiteBlock = finiteBlock && std::isfinite(sum) && std::isfinite(Matrix[3][i]);
    rowSum = sum > rowSum ? sum : rowSum;
  }
  if (finiteBlock)
    for (int i = 0; i < 3; i++)
      if (!std::isfinite(base[i]))
        return m3dRefuse(refusal, "The origin's image is beyond the double range in %s",
                         kFromOrigin);
  // Every offset is checked before anything is written: out may be in. A
  // finite point's offset may overflow the double too (DBL_MAX from
  // -DBL_MAX): the point decides, not the offset.
  double largest = 0.0;
  for (size_t m = 0; m < 3 * count; m++) {
    const double offset = in[m] - Origin[m % 3];
    if (!std::isfinite(in[m])) continue;
    if (!std::isfinite(static_cast<float>(offset))) {
      char text[24];
      return m3dRefuse(
          refusal, "Point %s (counting from 0) is too far from the origin for a float offset in %s",
          m3dDecimal(m / 3, text), kFromOrigin);
    }
    largest = std::fabs(offset) > largest ? std::fabs(offset) : largest;
  }
  float offsets[3 * kBlock];
  // Images near the float range (offsets of 10^37 and more: never in
  // metres) are made once to be checked, before any is written.
  if (finiteBlock && rowSum * largest * (1 + 0x1p-20) >= FLT_MAX) {
    for (size_t first = 0; first < count; first += kBlock) {
      const size_t n = count - first < kBlock ? count - first : kBlock;
      const double* p = in + 3 * first;
      for (size_t m = 0; m < 3 * n; m++) offsets[m] = static_cast<float>(p[m] - Origin[m % 3]);
      m3dPoints(Matrix, offsets, offsets, n, 0.0f);
      for (size_t k = 0; k < n; k++) {
        const double* point = p + 3 * k;
        const float* image = offsets + 3 * k;
        if (std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2]) &&
            !(std::isfinite(image[0]) && std::isfinite(image[1]) && std::isfinite(image[2]))) {
          char text[24];
          return m3dRefuse(refusal,
                           "Point %s (counting from 0) maps beyond the float range from the "
                           "origin in %s",
                           m3dDecimal(first + k, text), kFromOrigin);
        }
      }
    }
  }
  for (size_t first = 0; first < count; first += kBlock) {
    const size_t n = count - first < kBlock ? count - first : kBlock;
    const double* p = in + 3 * first;
    for (size_t m = 0; m < 3 * n; m++) offsets[m] = static_cast<float>(p[m] - Origin[m % 3]);
    m3dPoints(Matrix, offsets, offsets, n, 0.0f);
    double* q = out + 3 * first;
    for (size_t m = 0; m < 3 * n; m++) q[m] = add(base[m % 3], static_cast<double>(offsets[m]));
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
