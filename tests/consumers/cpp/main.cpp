// A C++ program built against Matrix3D with CMake: an installed package, or
// the source tree taken by add_subdirectory or FetchContent.
#include <cstddef>
#include <cstdio>

#include "Matrix3D.h"

std::size_t parentStringLength(const char* s);  // the parent's own String library
extern "C" float pluginShiftedX(float x);       // Matrix3D inside a shared object

#ifdef EXPECTED_MAJOR  // the header agrees with the package's version
static_assert(MATRIX3D_VERSION_MAJOR == EXPECTED_MAJOR &&
                  MATRIX3D_VERSION_MINOR == EXPECTED_MINOR &&
                  MATRIX3D_VERSION_PATCH == EXPECTED_PATCH,
              "Matrix3D.h and the CMake package disagree on the version");
#endif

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

  FILE* file = std::tmpfile();  // the file reader calls the string module
  if (file == nullptr) return 1;
  matrix3DFileWrite(file, inverse);
  matrix3DFileRead(file, pose);
  std::fclose(file);
  if (pose[3][0] != -4.0f || pose[3][1] != 1.0f || pose[3][2] != -0.5f) {
    std::printf("the matrix file did not read back\n");
    return 1;
  }
  if (pluginShiftedX(0.5f) != 1.5f) {
    std::printf("the plugin's transform is wrong\n");
    return 1;
  }
  std::printf("Matrix3D %s (%zu characters): ok\n", MATRIX3D_VERSION_STRING,
              parentStringLength(MATRIX3D_VERSION_STRING));
  return 0;
}
