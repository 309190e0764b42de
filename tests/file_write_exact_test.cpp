// matrix3DFileWriteExact: the file that reads back bit for bit, with the
// bytes of matrix3DFileWrite wherever six decimals already do.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "bits.h"
#include "streams.h"

namespace {

std::string exactText(Matrix3D m) {
  FILE* stream = temporaryStream();
  matrix3DFileWriteExact(stream, m);
  const std::string text = streamContent(stream);
  std::fclose(stream);
  return text;
}

// The twelve fields of a written file, each with the space after it.
std::vector<std::string> fieldsOf(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < text.size()) {
    while (start < text.size() && text[start] == '\n') start++;
    size_t end = text.find_first_not_of(' ', start);
    end = text.find(' ', end);
    fields.push_back(text.substr(start, end + 1 - start));
    start = end + 1;
  }
  return fields;
}

void fill(Matrix3D m, const float values[12]) {
  matrix3DInit(m);
  const int column[12] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 3, 3, 3};
  const int row[12] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 1, 2};
  for (int i = 0; i < 12; i++) m[column[i]][row[i]] = values[i];
}

float fromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// A NaN with a payload is written nan(0x...), payload at the top of a
// double's, and reads back with it; a signalling one reads back quiet.
TEST(FileWriteExact, KeepsNaNPayloads) {
  Matrix3D m, back;
  const float values[12] = {fromBits(0x7fc12345u),
                            fromBits(0xffffffffu),
                            fromBits(0x7f800001u),
                            kNaN,
                            -kNaN,
                            kInf,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0};
  fill(m, values);
  const std::string text = exactText(m);
  const std::vector<std::string> fields = fieldsOf(text);
  ASSERT_EQ(fields.size(), 12u);
  EXPECT_EQ(fields[0], "nan(0x2468a0000000) ");
  EXPECT_EQ(fields[1], "-nan(0x7ffffe0000000) ");
  EXPECT_EQ(fields[3], "            nan ");
  EXPECT_EQ(fields[4], "           -nan ");
  FILE* stream = streamWith(text);
  matrix3DFileRead(stream, back);
  std::fclose(stream);
  EXPECT_FLOAT_BITS(back[0][0], fromBits(0x7fc12345u));
  EXPECT_FLOAT_BITS(back[1][0], fromBits(0xffffffffu));
  EXPECT_FLOAT_BITS(back[2][0], fromBits(0x7fc00001u));  // quieted
  EXPECT_FLOAT_BITS(back[0][1], kNaN);
  EXPECT_FLOAT_BITS(back[1][1], -kNaN);
}

TEST(FileWriteExact, ReadsBackBitForBit) {
  const float denormMin = std::numeric_limits<float>::denorm_min();
  const float values[][12] = {
      {0.1f, 1e-7f, 4e-7f, 0.8660254f, -0.5f, 1.0f / 3, 16777216.0f, 3.4028235e38f, 0.0f, -0.0f,
       kInf, -kInf},
      {denormMin, -denormMin, std::numeric_limits<float>::min(), 1e-38f, 0x1.fffffep-1f, 15.999999f,
       16.000002f, 7.0000005f, -1e-6f, 5e-7f, 0x1p-7f, 123456.79f}};
  for (const auto& row : values) {
    Matrix3D m, back;
    fill(m, row);
    const std::string text = exactText(m);
    FILE* stream = streamWith(text);
    matrix3DFileRead(stream, back);
    std::fclose(stream);
    for (int c = 0; c < 4; c++)
      for (int r = 0; r < 3; r++) EXPECT_FLOAT_BITS(back[c][r], m[c][r]) << text;
  }
}

// Six decimals where they read back (most numbers, every number of 16 or
// more): matrix3DFileWrite's bytes. Elsewhere the fewest more decimals.
TEST(FileWriteExact, SixDecimalsWhereTheyDo) {
  Matrix3D m;
  const float same[12] = {0.25f,      10.25f,     -2.5f,   1.0f,  0.5f, 1e6f,
                          16.000002f, 1234.5677f, 3.4e38f, -0.0f, kNaN, -kNaN};
  fill(m, same);
  EXPECT_EQ(exactText(m), writtenText(m));
  const float more[12] = {0.1f, 1e-7f, 4e-7f, 0.8660254f, 1e-45f, 7.0000005f,
                          0.0f, 0.0f,  0.0f,  0.0f,       0.0f,   0.0f};
  fill(m, more);
  const std::vector<std::string> fields = fieldsOf(exactText(m));
  ASSERT_EQ(fields.size(), 12u);
  // The smallest denormal: 45 decimals, its first digit the 45th.
  const std::string expected[6] = {"       0.100000 ",
                                   "      0.0000001 ",
                                   "      0.0000004 ",
                                   "      0.8660254 ",
                                   "0." + std::string(44, '0') + "1 ",
                                   "      7.0000005 "};
  for (size_t i = 0; i < 6; i++) EXPECT_EQ(fields[i], expected[i]);
}

TEST(FileWriteExact, StartsAtTheBeginning) {
  FILE* stream = streamWith(std::string(300, 'x'));
  Matrix3D m;
  matrix3DInit(m);
  matrix3DFileWriteExact(stream, m);
  EXPECT_EQ(streamContent(stream), writtenText(m) + std::string(300 - 195, 'x'));
  std::fclose(stream);
}

}  // namespace

// One number at a time, as the writers write it: the fixed form is
// printf's "%15.6f " in the C locale, the exact one reads back whole
// through the reader's narrowing.
TEST(RealText, WritesOneNumberAsTheWritersDo) {
  const float values[] = {0.0f,    -0.0f,  1.0f,        0.1f,      -123.456789f,
                          3.4e38f, 1e-40f, 16777217.0f, 0.3333333f};
  for (float x : values) {
    char fixed[MATRIX3D_REAL_TEXT_SIZE], exact[MATRIX3D_REAL_TEXT_SIZE], want[64];
    std::snprintf(want, sizeof want, "%15.6f ", static_cast<double>(x));
    EXPECT_EQ(matrix3DRealText(fixed, x, 0), std::strlen(want));
    EXPECT_STREQ(fixed, want);
    const size_t length = matrix3DRealText(exact, x, 1);
    EXPECT_EQ(length, std::strlen(exact));
    EXPECT_EQ(floatBits(matrix3DRealFromDouble(std::strtod(exact, nullptr))), floatBits(x))
        << exact;
  }
}
