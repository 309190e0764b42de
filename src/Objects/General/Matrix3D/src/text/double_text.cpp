// Doubles written without loss, as the tool writes the images of double
// points: the "%15.6f " form where six decimals read back as the same
// double, else the fewest more decimals that do. The digits are exact
// (text/double_fixed.h); reading back is the reader's own parse, as for
// floats.
#include <cmath>
#include <cstring>

#include "Matrix3D.h"
#include "StringModule.h"
#include "fp/default_env.h"
#include "text/double_fixed.h"
#include "text/real_fixed.h"

namespace {

const int kColumns = 15;
// The smallest subnormal needs 324 decimals, so no double needs more.
const int kMostDecimals = 324;

bool readsBack(const char* text, double x) {
  return stringGetNthRealData(text, 1, STRING_SEPARATORS) == x;
}

}  // namespace

// The longest text: a sign, "0.", 324 decimals, the blank and the NUL (the
// largest double has 309 digits before its six decimals).
static_assert(MATRIX3D_DOUBLE_TEXT_SIZE > 1 + 2 + kMostDecimals + 2, "a double's text is longer");

extern "C" size_t matrix3DDoubleText(char* text, double x) {
  if (!std::isfinite(x)) {
    // inf and NaN as the float writer spells them.
    char* end = m3dAppendReal(text, static_cast<float>(x));
    *end = '\0';
    return static_cast<size_t>(end - text);
  }
  const m3dNearestRounding nearest;
  char digits[MATRIX3D_DOUBLE_TEXT_SIZE];
  char* end = m3dAppendDoubleFixed(digits, x, 6);
  *end = '\0';
  for (int decimals = 7; !readsBack(digits, x) && decimals <= kMostDecimals; decimals++) {
    end = m3dAppendDoubleFixed(digits, x, decimals);
    *end = '\0';
  }
  const size_t length = static_cast<size_t>(end - digits);
  const size_t pad = length < kColumns ? kColumns - length : 0;
  std::memset(text, ' ', pad);
  std::memcpy(text + pad, digits, length);
  text[pad + length] = ' ';
  text[pad + length + 1] = '\0';
  return pad + length + 1;
}
