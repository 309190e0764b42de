// A fixture whose tests run in a locale with a comma for the decimal mark,
// and leave the program's locale as it was. CI generates one; elsewhere the
// tests are skipped when none is installed.
#ifndef MATRIX3D_TEST_COMMA_LOCALE_H
#define MATRIX3D_TEST_COMMA_LOCALE_H

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    static const char* const kNames[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"};
    saved_ = std::setlocale(LC_ALL, nullptr);
    for (const char* name : kNames) {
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

#endif
