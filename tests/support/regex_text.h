// Text matched literally inside a gtest death-test pattern.
#ifndef MATRIX3D_TEST_REGEX_TEXT_H
#define MATRIX3D_TEST_REGEX_TEXT_H

#include <cstring>
#include <string>

// text with every character that a regular expression gives a meaning
// escaped, so that the pattern matches it as it stands.
inline std::string escaped(const std::string& text) {
  std::string r;
  for (char ch : text) {
    if (std::strchr("\\^$.|?*+()[]{}", ch) != nullptr) r += '\\';
    r += ch;
  }
  return r;
}

#endif
