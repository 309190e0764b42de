// Reading and writing do not depend on the program's locale, and leave it alone.
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bits.h"
#include "streams.h"

namespace {

// A locale whose decimal mark is a comma. CI generates one; elsewhere the
// test is skipped when none is installed.
const char* const kCommaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"};

class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::setlocale(LC_ALL, nullptr);
    for (const char* name : kCommaLocales) {
      if (std::setlocale(LC_ALL, name) != nullptr) {
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        if (std::strcmp(probe, "0,5") == 0) return;
      }
    }
    std::setlocale(LC_ALL, saved_.c_str());
    if (std::getenv("CI") != nullptr)
      FAIL() << "CI must provide a comma-decimal locale (de_DE.UTF-8)";
    GTEST_SKIP() << "no comma-decimal locale installed";
  }
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }
  std::string saved_;
};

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
