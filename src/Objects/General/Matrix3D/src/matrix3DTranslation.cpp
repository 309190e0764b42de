// Setting the translation row.
#include "Matrix3D.h"

// Writes the offsets into row 3, after matrix3DInit when mode is 1; otherwise the other elements
// keep their values.
extern "C" void matrix3DTranslationSet(Matrix3D Matrix, matrix3DParaTypeReal x,
                                       matrix3DParaTypeReal y, matrix3DParaTypeReal z, long mode) {
  if (mode == 1) {
    matrix3DInit(Matrix);
  }
  Matrix[3][0] = x;
  Matrix[3][1] = y;
  Matrix[3][2] = z;
}
