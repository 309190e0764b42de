// Doubles written without loss, as the tool writes the images of double
// points: the "%15.6f " form where six decimals read back as the same
// double, else the fewest more decimals that do. The digits are exact
// (text/double_fixed.h); reading back is the reader's own parse, as for
// floats.
#include <charconv>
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

// x with `decimals` decimals, NUL-terminated, at digits; its end.
char* fixed(char* digits, double x, int decimals) {
  char* end = m3dAppendDoubleFixed(digits, x, decimals);
  *end = '\0';
  return end;
}

bool readsBack(const char* text, double x) {
  return stringGetNthRealData(text, 1, STRING_SEPARATORS) == x;
}

// Fewer decimals than this cannot read back as x. Where the C++ library
// has std::to_chars for doubles: the decimals of x's shortest text that
// reads back, since no text with fewer lies among the numbers that read as
// x, so no correctly rounded one does (for most doubles one parse, where
// counting up from 6 takes five for 17 digits). Else 6, or for a tiny x
// the zeros after the point (their texts are 0, or ten times x and more),
// one less for log10's rounding: a few parses, not hundreds. The text is
// the same either way.
int fewestPossible(double x) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  char shortest[MATRIX3D_DOUBLE_TEXT_SIZE];
  const std::to_chars_result r =
      std::to_chars(shortest, shortest + sizeof shortest, x, std::chars_format::fixed);
  if (r.ec != std::errc()) return 6;
  const char* point = static_cast<const char*>(std::memchr(shortest, '.', r.ptr - shortest));
  return point != nullptr ? static_cast<int>(r.ptr - point - 1) : 0;
#else
  const double magnitude = std::fabs(x);
  if (magnitude >= 1e-7 || magnitude == 0) return 6;
  return static_cast<int>(std::floor(-std::log10(magnitude))) - 1;
#endif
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
  // The default environment, not only rounding to nearest: with
  // denormals-are-zero a subnormal would compare equal to the 0 that six
  // decimals read back as, and lose its digits.
  const m3dDefaultFpEnv defaultEnvironment;
  char digits[MATRIX3D_DOUBLE_TEXT_SIZE];
  char* end = nullptr;
  bool done = false;
  // A number written with six decimals or fewer (x 10^6 whole, to the
  // double's rounding) most often reads back from six: tried first, before
  // the search's bound is sought. (Only the order of the tries; the text
  // is the rule's.)
  const double scaled = x * 1e6;
  const bool sixFirst = std::fabs(x) < 1e9 && scaled == std::nearbyint(scaled);
  if (sixFirst) {
    end = fixed(digits, x, 6);
    done = readsBack(digits, x);
  }
  if (!done) {
    const int fewest = fewestPossible(x);
    if (!sixFirst && fewest <= 6) {
      end = fixed(digits, x, 6);
      done = readsBack(digits, x);
    }
    for (int decimals = fewest > 7 ? fewest : 7; !done && decimals <= kMostDecimals; decimals++) {
      end = fixed(digits, x, decimals);
      done = readsBack(digits, x);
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
