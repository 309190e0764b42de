// Storage for float vectors, from the C heap.
#include "FloatVector.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Failures stay out of line, so the common path needs no stack frame.
[[noreturn]] __attribute__((noinline, cold)) void vectorFailure(const char* format, long size) {
  std::fprintf(stderr, format, size);
  std::exit(1);
}

const unsigned long kMaxElements = SIZE_MAX / sizeof(float);

}  // namespace

extern "C" floatVector* floatVectorInit(floatVector* vector, long size) {
  // A negative size converts to a huge one and fails the same check.
  if (static_cast<unsigned long>(size) > kMaxElements) {
    vectorFailure("Vector size is invalid in floatVectorInit: %ld\n", size);
  }
  vector->size = static_cast<unsigned long>(size);
  // malloc(0) may return null; one element keeps `data` valid.
  const std::size_t elements = size > 0 ? static_cast<std::size_t>(size) : 1;
  float* data = static_cast<float*>(std::malloc(elements * sizeof(float)));
  if (data == nullptr) {
    vectorFailure("Cannot allocate %ld floats in floatVectorInit\n",
                  static_cast<long>(vector->size));
  }
  vector->data = data;
  return vector;
}

extern "C" void floatVectorFree(floatVector* vector) {
  float* data = vector->data;
  vector->data = nullptr;
  vector->size = 0;
  std::free(data);  // last, so that it is a tail call
}
