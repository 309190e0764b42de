// The matrix file writer and the format description.
#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>

#include "bits.h"
#include "streams.h"

namespace {

// Matrix[r][c] = 10r + c + 0.25.
void example(Matrix3D m) {
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) m[r][c] = 10.0f * r + c + 0.25f;
}

const char kExampleFile[] =
    "       0.250000       10.250000       20.250000 \n"
    "       1.250000       11.250000       21.250000 \n"
    "       2.250000       12.250000       22.250000 \n"
    "      30.250000       31.250000       32.250000 ";

TEST(FileWrite, WritesTheExampleByteForByte) {
  Matrix3D m;
  example(m);
  const std::string text = writtenText(m);
  EXPECT_EQ(text.size(), 195u);
  EXPECT_EQ(text, kExampleFile);
}

TEST(FileWrite, StartsAtTheBeginningAndDoesNotTruncate) {
  // An update stream over a longer file, positioned past the middle.
  const std::string old = std::string(150, 'x') + "\n" + std::string(100, 'y') + "TAIL";
  FILE* stream = streamWith(old);
  std::fseek(stream, 77, SEEK_SET);
  Matrix3D m;
  example(m);
  matrix3DFileWrite(stream, m);
  const std::string text = streamContent(stream);
  std::fclose(stream);
  EXPECT_EQ(text.substr(0, 195), kExampleFile);
  EXPECT_EQ(text.substr(195), old.substr(195));
}

TEST(FileWrite, InverseOfIdentityWritesNegativeZeros) {
  Matrix3D m;
  matrix3DInit(m);
  matrix3DInverse(m);
  const std::string text = writtenText(m);
  EXPECT_EQ(text.substr(147), "      -0.000000       -0.000000       -0.000000 ");
}

// Hard cases of "%15.6f ": ties at the sixth decimal (m/128), the largest
// floats, denormals, signed zeros and non-finite values.
struct FieldCase {
  uint32_t bits;
  const char* field;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << std::hex << c.bits; }

class FileWriteField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FileWriteField, PrintsAsFprintfInTheCLocale) {
  const FieldCase& fc = GetParam();
  Matrix3D m;
  matrix3DInit(m);
  m[1][0] = floatFromBits(fc.bits);  // second field of the first line
  const std::string text = writtenText(m);
  const std::string expected = std::string("       1.000000 ") + fc.field + "       0.000000 \n";
  EXPECT_EQ(text.substr(0, expected.size()), expected) << std::hex << fc.bits;
  // And the same as this C library's fprintf where it prints a NaN's sign
  // (msvcrt does not; RISC-V widens every NaN to the positive default).
  char libc[80];
  std::snprintf(libc, sizeof libc, "%15.6f ", static_cast<double>(floatFromBits(fc.bits)));
  if (!(std::isnan(floatFromBits(fc.bits)) && std::strchr(libc, '-') == nullptr)) {
    EXPECT_STREQ(libc, fc.field);
  }
}

INSTANTIATE_TEST_SUITE_P(
    HardCases, FileWriteField,
    ::testing::Values(
        FieldCase{0x3c000000u, "       0.007812 "},  // 1/128, tie to even down
        FieldCase{0x3cc00000u, "       0.023438 "},  // 3/128, tie to even up
        FieldCase{0xbd200000u, "      -0.039062 "},  // -5/128
        FieldCase{0x350637bdu, "       0.000000 "},  // 5e-7, just below the tie
        FieldCase{0x35c9539cu, "       0.000002 "},  // 1.5e-6
        FieldCase{0x3f7ffff8u, "       1.000000 "},  // carries into the units
        FieldCase{0x497423ffu, "  999999.937500 "}, FieldCase{0x4affffffu, " 8388607.500000 "},
        FieldCase{0x4b800000u, "16777216.000000 "},  // wider than 15
        FieldCase{0x58635fa9u, "999999986991104.000000 "},
        FieldCase{0x7f7fffffu, "340282346638528859811704183484516925440.000000 "},
        FieldCase{0xff7fffffu, "-340282346638528859811704183484516925440.000000 "},
        FieldCase{0x00000001u, "       0.000000 "},  // smallest denormal
        FieldCase{0x80000001u, "      -0.000000 "},
        FieldCase{0x00800000u, "       0.000000 "},  // smallest normal
        FieldCase{0x80000000u, "      -0.000000 "},
        FieldCase{0xb3d6bf95u, "      -0.000000 "},  // -1e-7
        FieldCase{0x3dcccccdu, "       0.100000 "}, FieldCase{0x47f12065u, "  123456.789062 "},
        FieldCase{0x7f800000u, "            inf "}, FieldCase{0xff800000u, "           -inf "},
        FieldCase{0x7fc00000u, "            nan "}, FieldCase{0xffc00000u, "           -nan "},
        FieldCase{0x7f800001u, "            nan "}));

TEST(FileWrite, BytesDoNotDependOnTheRoundingMode) {
  Matrix3D m;
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) m[r][c] = 1.0f / (3 + 4 * r + c);
  const std::string nearest = writtenText(m);
  const int rounding = std::fegetround();
  std::fesetround(FE_UPWARD);
  const std::string upward = writtenText(m);
  std::fesetround(rounding);
  EXPECT_EQ(upward, nearest);
}

TEST(FileFormat, WritesTheFiveDescriptionLinesWhereTheStreamIs) {
  FILE* stream = streamWith("keep");
  matrix3DFileFormat(stream);
  EXPECT_EQ(streamContent(stream),
            "keep"
            ">>> Matrix3D File Format y = Ax + b<<<\n"
            "a11 a21 a31 : Rotation Array : y=Ax\n"
            "a12 a22 a32 \n"
            "a13 a23 a33 \n"
            "b1  b2  b3  : Translation Array : y = x + b\n");
  std::fclose(stream);
}

}  // namespace
