// The tool's float-vector module, in place of the library's: it runs on one
// thread with at most two small vectors live at a time (a point and the
// vector transform's temporary), which blocks of its own serve, so mapping
// points never allocates. Storage that cannot be had is "out of memory",
// like any other allocation of the tool, not the module's own message.
#include <cstdio>
#include <cstdlib>

#include "FloatVector.h"

namespace {

const unsigned long kSmall = 4;
const int kBlocks = 4;
float gBlocks[kBlocks][kSmall];
bool gTaken[kBlocks];

[[noreturn]] void outOfMemory() {
  std::fputs("matrix3d: out of memory\n", stderr);
  std::exit(1);
}

}  // namespace

extern "C" floatVector* floatVectorInit(floatVector* vector, long size) {
  if (size < 0) {
    std::fprintf(stderr, "matrix3d: a vector of %ld floats\n", size);
    std::exit(1);
  }
  vector->size = static_cast<unsigned long>(size);
  if (vector->size <= kSmall) {
    for (int i = 0; i < kBlocks; i++) {
      if (!gTaken[i]) {
        gTaken[i] = true;
        vector->data = gBlocks[i];
        return vector;
      }
    }
  }
  vector->data = static_cast<float*>(std::malloc((vector->size + 1) * sizeof(float)));
  if (vector->data == nullptr) outOfMemory();
  return vector;
}

extern "C" void floatVectorFree(floatVector* vector) {
  float* data = vector->data;
  vector->data = nullptr;
  vector->size = 0;
  for (int i = 0; i < kBlocks; i++) {
    if (data == gBlocks[i]) {
      gTaken[i] = false;
      return;
    }
  }
  std::free(data);
}
