// Reset to the identity.
#include "Matrix3D.h"

extern "C" void matrix3DInit(Matrix3D Matrix) {
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) {
      Matrix[r][c] = (r == c) ? 1.0f : 0.0f;
    }
  }
}
