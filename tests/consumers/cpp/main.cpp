// A C++ program built against Matrix3D with CMake: an installed package or
// the source tree added with add_subdirectory.
#include <cstdio>

#include "Matrix3D.h"

int main() {
  Matrix3D pose, inverse;
  matrix3DTranslationSet(pose, 4.0f, -1.0f, 0.5f, 1);
  matrix3DCopy(inverse, pose);
  matrix3DInverse(inverse);
  matrix3DMultiply(pose, inverse);  // pose after its inverse: the identity
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++)
      if (pose[r][c] != (r == c ? 1.0f : 0.0f)) {
        std::printf("not the identity at [%d][%d]\n", r, c);
        return 1;
      }
  std::printf("identity after inverse: ok\n");
  return 0;
}
