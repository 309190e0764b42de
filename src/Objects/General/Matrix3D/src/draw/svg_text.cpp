/*
 * Appends bytes and trimmed decimals to a fixed buffer; past its end only the length grows.
 */
#include "draw/svg_text.h"

#include <cstring>

#include "text/double_fixed.h"

void m3dSvgText::put(const char* bytes, size_t count) {
  // Keeps size - 1 - length from wrapping: size 10, length 7 leaves room for 2.
  if (length < size) {
    const size_t room = size - 1 - length < count ? size - 1 - length : count;
    if (room > 0) std::memcpy(text + length, bytes, room);
  }
  length += count;
}

void m3dSvgText::put(const char* s) { put(s, std::strlen(s)); }

void m3dSvgText::number(double x, int decimals) {
  // The longest: a sign, 309 digits (a determinant reaches 1e116), the
  // point and the decimals.
  char digits[2 + 309 + 1 + 8];
  // At least one decimal means trimming stops at the point: 100.0 becomes 100.
  char* end = m3dAppendDoubleFixed(digits, x, decimals);
  while (end[-1] == '0') end--;
  if (end[-1] == '.') end--;
  const char* first = digits;
  // -0.04 to one decimal trims to -0, so the sign is skipped.
  if (end - digits == 2 && digits[0] == '-' && digits[1] == '0') first++;
  put(first, static_cast<size_t>(end - first));
}

void m3dSvgText::pair(double x, double y, char separator) {
  number(x, 1);
  put(&separator, 1);
  number(y, 1);
}

void m3dSvgText::finish() {
  if (size > 0) text[length < size ? length : size - 1] = '\0';
}
