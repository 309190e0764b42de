// Storage for float vectors, from the C heap.
#include "FloatVector.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" floatVector* floatVectorInit(floatVector* vector, long size) {
  if (size < 0 || static_cast<unsigned long>(size) > SIZE_MAX / sizeof(float)) {
    std::fprintf(stderr, "Vector size is invalid in floatVectorInit: %ld\n", size);
    std::exit(1);
  }
  // malloc(0) may return null; one element keeps `data` valid.
  std::size_t bytes = (size > 0 ? static_cast<std::size_t>(size) : 1) * sizeof(float);
  float* data = static_cast<float*>(std::malloc(bytes));
  if (data == nullptr) {
    std::fprintf(stderr, "Cannot allocate %ld floats in floatVectorInit\n", size);
    std::exit(1);
  }
  vector->size = static_cast<unsigned long>(size);
  vector->data = data;
  return vector;
}

extern "C" void floatVectorFree(floatVector* vector) {
  std::free(vector->data);
  vector->data = nullptr;
  vector->size = 0;
}
