// Reset to the identity.
#include "Matrix3D.h"

// H(row i, column j) is stored in Matrix[j][i].
extern "C" void matrix3DInit(Matrix3D Matrix) {
  for (int j = 0; j < 4; j++) {
    for (int i = 0; i < 4; i++) {
      Matrix[j][i] = (i == j) ? 1.0f : 0.0f;
    }
  }
}
