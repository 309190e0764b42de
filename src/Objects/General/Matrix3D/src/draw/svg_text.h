// The SVG's text, written into the caller's buffer as it is made: cut to
// size - 1 bytes, length counting the whole, nothing allocated.
#ifndef MATRIX3D_DRAW_SVG_TEXT_H
#define MATRIX3D_DRAW_SVG_TEXT_H

#include <cstddef>

struct m3dSvgText {
  char* text;  // may be null when size is 0
  size_t size;
  size_t length;

  void put(const char* bytes, size_t count);
  void put(const char* s);
  // Finite x with at most `decimals` decimals (1 to 8; the exact digits
  // of text/double_fixed.h, rounded half to even, the same bytes in every
  // locale), trailing zeros and a lone point dropped, and no "-0".
  void number(double x, int decimals);
  // The two numbers of a point, "x y" or with separator between.
  void pair(double x, double y, char separator);
  // The NUL after what fits.
  void finish();
};

#endif
