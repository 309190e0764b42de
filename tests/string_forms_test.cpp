// Hexadecimal numbers, inf and nan as the string module reads them where
// the C runtime's strtod does not (Windows): against their definitions, and
// against glibc's strtod, which they follow to the bit.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "float_bits.h"
#include "stringRealForms.h"

namespace {

struct FormCase {
  const char* text;
  StringRealForm form;
  double value;  // for kStringRealRead
};
void PrintTo(const FormCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class RealForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(RealForms, ReadAsDefined) {
  const FormCase& fc = GetParam();
  double value = 12345.0;
  const std::string text = fc.text;
  ASSERT_EQ(stringRealFromForm(text.data(), text.data() + text.size(), &value), fc.form);
  if (fc.form == kStringRealRead && !std::isnan(fc.value)) {
    EXPECT_EQ(doubleBits(value), doubleBits(fc.value)) << value;
  }
  if (fc.form == kStringRealRead && std::isnan(fc.value)) {
    EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(std::signbit(value), std::signbit(fc.value));
  }
}

const double kMinSubnormal = std::ldexp(1.0, -1074);
INSTANTIATE_TEST_SUITE_P(
    Cases, RealForms,
    ::testing::Values(
        FormCase{"0x1.8p1", kStringRealRead, 3.0}, FormCase{"-0X10P-4", kStringRealRead, -1.0},
        FormCase{"+0x.8", kStringRealRead, 0.5}, FormCase{"0x0p0", kStringRealRead, 0.0},
        FormCase{"-0x0", kStringRealRead, -0.0},
        FormCase{"0x1p-1074", kStringRealRead, kMinSubnormal},
        FormCase{"0x1p-1075", kStringRealRead, 0.0},              // a tie: to even, zero
        FormCase{"0x1.8p-1075", kStringRealRead, kMinSubnormal},  // above the tie
        FormCase{"0x1.fffffffffffff8p1023", kStringRealRead, HUGE_VAL},
        FormCase{"0x1.fffffffffffff7ffp1023", kStringRealRead, 0x1.fffffffffffffp1023},
        FormCase{"0x1.00000000000008p0", kStringRealRead, 1.0},  // a tie: to even
        FormCase{"0x1.000000000000080000000000001p0", kStringRealRead, 1.0 + 0x1p-52},
        FormCase{"0x1.000000000000180p0", kStringRealRead, 1.0 + 0x1p-51},
        FormCase{"inf", kStringRealRead, HUGE_VAL},
        FormCase{"-INFINITY", kStringRealRead, -HUGE_VAL}, FormCase{"nan", kStringRealRead, NAN},
        FormCase{"-nan(123)", kStringRealRead, -NAN}, FormCase{"1.5", kStringRealDecimal, 0},
        FormCase{"-", kStringRealDecimal, 0}, FormCase{"0x", kStringRealDecimal, 0},
        FormCase{"0x1p", kStringRealMalformed, 0}, FormCase{"0x1g", kStringRealMalformed, 0},
        FormCase{"0x.p1", kStringRealMalformed, 0}, FormCase{"infinit", kStringRealMalformed, 0},
        FormCase{"nan(1", kStringRealMalformed, 0}, FormCase{"nan(-1)", kStringRealMalformed, 0},
        FormCase{"nano", kStringRealMalformed, 0}));

// An exponent beyond a million is brought back by the digits of a long field
// (each moves the point by four bits): 0x0.000...01p+1000000 is 1, and so is
// 0x1000...0p-1000000, as a point line of up to 64 MiB may hold them.
TEST(RealForms, LongFieldsBringBackLargeExponents) {
  struct Case {
    std::string text;
    double value;
  };
  const std::string zeros(249999, '0');
  const Case cases[] = {
      {"0x0." + zeros + "1p+1000000", 1.0},
      {"0x1" + zeros + "0p-1000000", 1.0},
      {"-0x0." + zeros + "18p+1000001", -3.0},
      {"0x1" + zeros + "0p-99999999999999999999999999", 0.0},  // saturates: still zero
      {"0x0." + zeros + "1p+99999999999999999999999999", HUGE_VAL},
  };
  for (const Case& c : cases) {
    double value = 12345.0;
    ASSERT_EQ(stringRealFromForm(c.text.data(), c.text.data() + c.text.size(), &value),
              kStringRealRead);
    EXPECT_EQ(doubleBits(value), doubleBits(c.value))
        << c.text.substr(0, 12) << "..." << c.text.substr(c.text.size() - 12);
  }
}

// Every form against glibc's strtod, bit for bit (NaN payloads included).
TEST(RealFormsAgainstGlibc, SameBitsAsStrtod) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "glibc's strtod is the reference; this C library reads these forms its own way";
#else
  std::mt19937_64 random(17);
  const char* const fixed[] = {"nan(0x4000000000000)",
                               "nan(0777)",
                               "nan(0x)",
                               "nan(08)",
                               "nan()",
                               "nan(abc_1)",
                               "-nan(99999999999999999999999)",
                               "nan(0xfffffffffffffffff)",
                               "inF",
                               "-Inf",
                               "NaN"};
  std::vector<std::string> texts(std::begin(fixed), std::end(fixed));
  const char hex[] = "0123456789abcdef";
  for (int i = 0; i < 20000; i++) {
    std::string t = (random() & 1) ? "-0x" : "0x";
    const int digits = 1 + static_cast<int>(random() % 24);
    const int point = static_cast<int>(random() % (digits + 2)) - 1;
    for (int d = 0; d < digits; d++) {
      if (d == point) t += '.';
      // Runs of zeros and of f make ties and carries.
      const uint64_t r = random() % 4;
      t += r == 0 ? '0' : r == 1 ? 'f' : hex[random() % 16];
    }
    if (random() % 8 != 0) t += "p" + std::to_string(static_cast<long>(random() % 2300) - 1150);
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    double value = 0.0;
    ASSERT_EQ(stringRealFromForm(t.data(), t.data() + t.size(), &value), kStringRealRead) << t;
    char* end = nullptr;
    const double expected = std::strtod(t.c_str(), &end);
    ASSERT_EQ(end, t.c_str() + t.size()) << t;
    EXPECT_EQ(doubleBits(value), doubleBits(expected)) << t;
  }
#endif
}

}  // namespace
