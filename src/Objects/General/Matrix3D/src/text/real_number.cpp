// The file reader's and writers' numbers, one at a time, for callers that
// read and write as they do (the tool, the bindings).
#include "Matrix3D.h"
#include "text/real_as_read.h"
#include "text/real_fixed.h"
#include "text/real_from_double.h"

static_assert(MATRIX3D_REAL_TEXT_SIZE > M3D_REAL_TEXT_EXACT_MAX, "a number's text is longer");

extern "C" size_t matrix3DRealText(char* text, matrix3DParaTypeReal x, int exact) {
  char* end;
  if (exact == 0) {
    end = m3dAppendReal(text, x);
  } else {
    // Rounding to nearest is checked where a field is read back, not for
    // the many numbers whose six decimals are known to do without it.
    end = m3dAppendRealAsRead<true>(text, x);
  }
  *end = '\0';
  return static_cast<size_t>(end - text);
}

extern "C" matrix3DParaTypeReal matrix3DRealFromDouble(double d) { return m3dRealFromDouble(d); }
