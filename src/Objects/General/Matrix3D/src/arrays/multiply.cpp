// Arrays of points and vectors, and many products per call: the checks of
// the caller's arguments and the kernels of kernels/bodies.h, chosen per call
// (kernels/dispatch.h).
#include <cstdint>

#include "Matrix3D.h"
#include "errors/refusal.h"
#include "kernels/dispatch.h"

namespace {

// A count whose elements of `size` bytes do not fit in memory, or a null
// array with a count above 0: a caller's mistake.
inline int check(const char* function, size_t count, size_t size, const void* a, const void* b,
                 const void* c, m3dRefusal refusal) {
  // Divides instead of multiplying, because count * size could itself wrap around. For points of
  // 12 bytes and a 64-bit size_t, the largest count let through is 1537228672809129301. This test
  // comes before the null test, so an oversized count is what gets reported even when an array is
  // null as well.
  if (count > SIZE_MAX / size) {
    // Room for the 20 digits of the largest 64-bit count and a terminator.
    char text[24];
    return m3dRefuse(refusal, "Count %s is too large in %s: its bytes overflow size_t",
                     m3dDecimal(count, text), function);
  }
  // With count 0 no element is touched, so null pointers pass, the matrix's included.
  if (count > 0 && (a == nullptr || b == nullptr || c == nullptr)) {
    return m3dRefuse(refusal, "Null array in %s", function);
  }
  return 0;
}

// The kernels, chosen per call.
void dispatchPoints(Matrix3D Matrix, const float* in, float* out, size_t count, float w) {
  m3dPoints(Matrix, in, out, count, w);
}
void dispatchVectors(Matrix3D Matrix, const float* in, float* out, size_t count) {
  m3dVectors(Matrix, in, out, count);
}
void dispatchMany(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count) {
  m3dMany(out, A, B, count);
}
void dispatchEach(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count) {
  m3dEach(out, A, B, count);
}

// Returns 0 after the products and 1 after a refusal, which comes before the kernel runs and so
// leaves out unwritten. How a refusal is reported depends only on the m3dRefusal passed in, so the
// plain and the Checked entry points share the same checks and kernel.
int points(Matrix3D Matrix, const float* in, float* out, size_t count, m3dRefusal refusal) {
  if (check("matrix3DMultiplyPoints", count, 3 * sizeof(float), Matrix, in, out, refusal)) return 1;
  // Count 0 must stop here, since check lets null arrays through for it. The w of 1 adds the
  // translation to each point.
  if (count > 0) dispatchPoints(Matrix, in, out, count, 1.0f);
  return 0;
}

int directions(Matrix3D Matrix, const float* in, float* out, size_t count, m3dRefusal refusal) {
  if (check("matrix3DMultiplyDirections", count, 3 * sizeof(float), Matrix, in, out, refusal))
    return 1;
  // The same kernel as for points, but a w of 0 leaves the translation out.
  if (count > 0) dispatchPoints(Matrix, in, out, count, 0.0f);
  return 0;
}

// An element is four floats, not three: each vector brings its own fourth component, so no w is
// passed on.
int vectors(Matrix3D Matrix, const float* in, float* out, size_t count, m3dRefusal refusal) {
  if (check("matrix3DMultiplyVectors", count, 4 * sizeof(float), Matrix, in, out, refusal))
    return 1;
  if (count > 0) dispatchVectors(Matrix, in, out, count);
  return 0;
}

int many(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count, m3dRefusal refusal) {
  if (check("matrix3DMultiplyMany", count, sizeof(Matrix3D), out, A, B, refusal)) return 1;
  if (count > 0) dispatchMany(out, A, B, count);
  return 0;
}

int each(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count, m3dRefusal refusal) {
  // A is one matrix here. As an array parameter it is really a pointer, which is why it can be
  // compared with null, and why the size must name the type: sizeof A would give the size of a
  // pointer.
  if (check("matrix3DMultiplyEach", count, sizeof(Matrix3D), out, A, B, refusal)) return 1;
  if (count > 0) dispatchEach(out, A, B, count);
  return 0;
}

}  // namespace

// There is no result to hand back, so the value of points is dropped and a bad argument is left to
// m3dExiting.
extern "C" void matrix3DMultiplyPoints(Matrix3D Matrix, const float* in, float* out, size_t count) {
  points(Matrix, in, out, count, m3dExiting());
}

// in and out must each hold 3 * count floats; size is that of the message buffer.
extern "C" int matrix3DMultiplyPointsChecked(Matrix3D Matrix, const float* in, float* out,
                                             size_t count, char* message, size_t size) {
  return points(Matrix, in, out, count, m3dInto(message, size));
}

extern "C" void matrix3DMultiplyDirections(Matrix3D Matrix, const float* in, float* out,
                                           size_t count) {
  directions(Matrix, in, out, count, m3dExiting());
}

extern "C" int matrix3DMultiplyDirectionsChecked(Matrix3D Matrix, const float* in, float* out,
                                                 size_t count, char* message, size_t size) {
  return directions(Matrix, in, out, count, m3dInto(message, size));
}

extern "C" void matrix3DMultiplyVectors(Matrix3D Matrix, const float* in, float* out,
                                        size_t count) {
  vectors(Matrix, in, out, count, m3dExiting());
}

extern "C" int matrix3DMultiplyVectorsChecked(Matrix3D Matrix, const float* in, float* out,
                                              size_t count, char* message, size_t size) {
  return vectors(Matrix, in, out, count, m3dInto(message, size));
}

extern "C" void matrix3DMultiplyMany(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count) {
  many(out, A, B, count, m3dExiting());
}

extern "C" int matrix3DMultiplyManyChecked(Matrix3D* out, Matrix3D* A, Matrix3D* B, size_t count,
                                           char* message, size_t size) {
  return many(out, A, B, count, m3dInto(message, size));
}

extern "C" void matrix3DMultiplyEach(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count) {
  each(out, A, B, count, m3dExiting());
}

extern "C" int matrix3DMultiplyEachChecked(Matrix3D* out, Matrix3D A, Matrix3D* B, size_t count,
                                           char* message, size_t size) {
  return each(out, A, B, count, m3dInto(message, size));
}
