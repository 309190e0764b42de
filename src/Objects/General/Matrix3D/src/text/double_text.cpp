// Doubles written without loss, as the tool writes the images of double
// points: the "%15.6f " form where six decimals read back as the same
// double, else the fewest more decimals that do. std::to_chars makes the
// digits (exact, and the C locale's bytes everywhere); reading back is the
// reader's own parse, as for floats.
#include <charconv>
#include <cmath>
#include <cstring>

#include "Matrix3D.h"
#include "StringModule.h"
#include "fp/default_env.h"
#include "text/real_fixed.h"

namespace {

const int kColumns = 15;

// The fixed digits of x with `decimals`, at out; its end.
char* fixedDigits(char* out, char* last, double x, int decimals) {
  return std::to_chars(out, last, x, std::chars_format::fixed, decimals).ptr;
}

bool readsBack(const char* first, const char* end, double x) {
  char field[MATRIX3D_DOUBLE_TEXT_SIZE];
  const size_t length = static_cast<size_t>(end - first);
  std::memcpy(field, first, length);
  field[length] = '\0';
  return stringGetNthRealData(field, 1, STRING_SEPARATORS) == x;
}

// The number of decimals of the shortest fixed text that reads back as x.
int shortestDecimals(double x) {
  char digits[MATRIX3D_DOUBLE_TEXT_SIZE];
  const char* end = std::to_chars(digits, digits + sizeof digits, x, std::chars_format::fixed).ptr;
  const char* point = static_cast<const char*>(std::memchr(digits, '.', end - digits));
  return point == nullptr ? 0 : static_cast<int>(end - point - 1);
}

}  // namespace

// The longest text: the smallest subnormal's shortest form, its sign, "0."
// and 324 decimals, then the blank and the NUL (the largest double has 309
// digits before its six decimals).
static_assert(MATRIX3D_DOUBLE_TEXT_SIZE > 1 + 2 + 324 + 2 + kColumns, "a double's text is longer");

extern "C" size_t matrix3DDoubleText(char* text, double x) {
  if (!std::isfinite(x)) {
    // inf and NaN as the float writer spells them.
    char* end = m3dAppendReal(text, static_cast<float>(x));
    *end = '\0';
    return static_cast<size_t>(end - text);
  }
  // The default environment, not only rounding to nearest: with
  // denormals-are-zero a subnormal would compare equal to the 0 that six
  // decimals read back as, and lose its digits.
  const m3dDefaultFpEnv defaultEnvironment;
  char digits[MATRIX3D_DOUBLE_TEXT_SIZE];
  char* const last = digits + sizeof digits - kColumns - 2;
  char* end = fixedDigits(digits, last, x, 6);
  if (!readsBack(digits, end, x)) {
    int decimals = shortestDecimals(x);
    if (decimals < 7) decimals = 7;
    for (;; decimals++) {
      end = fixedDigits(digits, last, x, decimals);
      if (readsBack(digits, end, x)) break;
    }
  }
  const size_t length = static_cast<size_t>(end - digits);
  const size_t pad = length < kColumns ? kColumns - length : 0;
  std::memset(text, ' ', pad);
  std::memcpy(text + pad, digits, length);
  text[pad + length] = ' ';
  text[pad + length + 1] = '\0';
  return pad + length + 1;
}
