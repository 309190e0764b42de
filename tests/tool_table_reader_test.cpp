// The tool's table reader on its own: which numbers a float holds to their
// written digits, against exact rational arithmetic (GMP), and the fields
// it finds.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "Matrix3D.h"
#include "StringModule.h"
#include "cases.h"
#include "table_reader.h"

namespace {

bool holds(const std::string& text) {
  double value;
  if (stringParseNthRealData(text.c_str(), 1, "", &value) != STRING_FIELD_OK) return false;
  return floatHoldsText(text.data(), text.data() + text.size(), matrix3DRealFromDouble(value));
}

struct Digits {
  const char* name;
  const char* text;
  bool held;
};
void PrintTo(const Digits& c, std::ostream* os) { *os << c.name; }

class FloatHolds : public ::testing::TestWithParam<Digits> {};

TEST_P(FloatHolds, TheWrittenDigits) { EXPECT_EQ(holds(GetParam().text), GetParam().held); }

INSTANTIATE_TEST_SUITE_P(
    Texts, FloatHolds,
    ::testing::Values(
        Digits{"tenth", "0.1", true}, Digits{"northing_cm", "4400000.12", false},
        Digits{"northing_negative", "-4400000.12", false},
        Digits{"northing_half", "4400000.5", true}, Digits{"northing_quarter", "4400000.25", false},
        Digits{"seven_digits_near_one", "1.0000001", true},
        Digits{"nine_digits_near_one", "1.23456789", false},
        Digits{"nine_digits_held", "123456.789", true}, Digits{"past_two_to_24", "16777217", false},
        Digits{"two_to_24", "16777216", true},
        // 500000.125 is exactly half a centimetre away: not held.
        Digits{"tie_is_not_held", "500000.12", false}, Digits{"exact_quarter", "500000.25", true},
        Digits{"exponent", "4.40000012e6", false}, Digits{"exponent_held", "1.5e-3", true},
        Digits{"hexadecimal", "0x1.000002p24", true}, Digits{"infinity", "-inf", true},
        Digits{"beyond_float", "1.2345678e39", true}, Digits{"below_float", "1e-50", true},
        Digits{"subnormal_digits", "1.23456e-44", false},
        Digits{"twenty_digits", "1234567.0000000000000", false},
        Digits{"leading_zeros_do_not_count", "0.000000000000001234567", true}),
    ByCaseName());

// The rule, exactly: |f - v| < 10^e / 2 for the text v = M 10^e.
bool heldExactly(uint64_t mantissa, int e, float f) {
  mpq_t fq, v, unit, d;
  mpq_inits(fq, v, unit, d, nullptr);
  mpq_set_d(fq, std::fabs(f));
  mpz_t ten;
  mpz_init(ten);
  mpz_ui_pow_ui(ten, 10, static_cast<unsigned long>(std::abs(e)));
  if (e >= 0) {
    mpq_set_z(unit, ten);
  } else {
    mpq_set_ui(unit, 1, 1);
    mpz_set(mpq_denref(unit), ten);
  }
  mpq_set_ui(v, 0, 1);
  mpz_set_ui(mpq_numref(v), static_cast<unsigned long>(mantissa >> 32));
  mpz_mul_2exp(mpq_numref(v), mpq_numref(v), 32);
  mpz_add_ui(mpq_numref(v), mpq_numref(v), static_cast<unsigned long>(mantissa & 0xffffffffu));
  mpq_mul(v, v, unit);
  mpq_sub(d, fq, v);
  mpq_abs(d, d);
  mpq_mul_2exp(d, d, 1);
  const bool held = mpq_cmp(d, unit) < 0;
  mpz_clear(ten);
  mpq_clears(fq, v, unit, d, nullptr);
  return held;
}

// Random decimals of 1 to 19 digits across the float range (normal and
// subnormal), as plain decimals and with exponents.
TEST(FloatHolds, AsExactArithmeticSays) {
  std::mt19937_64 random(5);
  for (int n = 0; n < 200000; n++) {
    const int digits = 1 + static_cast<int>(random() % 19);
    uint64_t mantissa = 1 + random() % 9;
    for (int k = 1; k < digits; k++) mantissa = mantissa * 10 + random() % 10;
    // Near integers and cm-sized steps often; anywhere in range too.
    const int e = n % 3 == 0 ? -static_cast<int>(random() % 4)
                             : static_cast<int>(random() % 110) - 55 - digits / 2;
    const std::string text = std::to_string(mantissa) + "e" + std::to_string(e);
    double value;
    ASSERT_EQ(stringParseNthRealData(text.c_str(), 1, "", &value), STRING_FIELD_OK);
    const float f = matrix3DRealFromDouble(value);
    if (f == 0 || std::isinf(f)) continue;  // the range warnings' numbers
    ASSERT_EQ(floatHoldsText(text.data(), text.data() + text.size(), f),
              heldExactly(mantissa, e, f))
        << text;
  }
}

// The separator from the first line, and the fields of a line.
TEST(TableFields, FollowTheSeparator) {
  EXPECT_EQ(separatorOf("1,5;2,5", 7), Separator::kSemicolon);
  EXPECT_EQ(separatorOf("x,y\tz", 5), Separator::kComma);
  EXPECT_EQ(separatorOf("x y\tz", 5), Separator::kTab);
  EXPECT_EQ(separatorOf(" x  y z", 7), Separator::kBlanks);
  TableReader reader{TableColumns{}};
  std::string header = "\"X\" ;  Y;//Z ;\"a;b\"";
  EXPECT_EQ(reader.read(&header[0], header.size(), 1), TableReader::Kind::kKept);
  std::string line = " 1 ;\"2\";3;\"x;y\"\r";
  ASSERT_EQ(reader.read(&line[0], line.size(), 2), TableReader::Kind::kPoint) << reader.fault();
  EXPECT_EQ(line, " 1 ;\"2\";3;\"x;y\"\r");  // put back as it was
  const double expected[3] = {1, 2, 3};
  const size_t values[3][2] = {{1, 2}, {5, 6}, {8, 9}};
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(reader.xyz()[k], expected[k]);
    EXPECT_EQ(reader.field(k).valueBegin, values[k][0]);
    EXPECT_EQ(reader.field(k).valueEnd, values[k][1]);
  }
  EXPECT_TRUE(reader.field(1).quoted);
}

}  // namespace
