// The parent project's own "String" library: nothing to do with Matrix3D's.
#include <cstddef>

std::size_t parentStringLength(const char* s) {
  std::size_t n = 0;
  while (s[n] != '\0') n++;
  return n;
}
