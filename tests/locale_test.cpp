// Reading and writing do not depend on the program's locale, and leave it alone.
#include <clocale>
#include <string>

#include "bits.h"
#include "comma_locale.h"
#include "streams.h"

namespace {

TEST_F(CommaLocale, WritesAndReadsWithADecimalPoint) {
  const std::string active = std::setlocale(LC_NUMERIC, nullptr);
  Matrix3D m, back, expected;
  matrix3DInit(m);
  m[3][0] = 0.25f;
  m[3][2] = -1.5f;
  FILE* stream = streamWith("");
  matrix3DFileWrite(stream, m);
  const std::string text = streamContent(stream);
  EXPECT_EQ(text.substr(0, 16), "       1.000000 ");
  EXPECT_EQ(text.substr(147), "       0.250000        0.000000       -1.500000 ");
  matrix3DFileRead(stream, back);
  std::fclose(stream);
  matrix3DCopy(expected, m);
  EXPECT_MATRIX_BITS(back, expected);
  // The program's locale is as it set it.
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), active);
}

}  // namespace
