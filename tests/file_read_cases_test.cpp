// The matrix file reader on one table of files: each reads to the stated
// matrix, or ends the process with exit status 1 and the stated line on
// standard error. Never a crash, and never a number read as 0 by mistake.
#include <algorithm>
#include <cfloat>
#include <string>

#include "bits.h"
#include "cases.h"
#include "file_cases.h"
#include "streams.h"

namespace {

void read(const std::string& content, Matrix3D m) {
  FILE* stream = streamWith(content);  // left at its end: the reader starts over
  matrix3DFileRead(stream, m);
  std::fclose(stream);
}

class FileRead : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileRead, ReadsTheStatedMatrix) {
  const FileCase& fc = GetParam();
  Matrix3D m, expected;
  matrixSequence(m);  // every element is overwritten, the fourth column too
  expectedMatrixOf(fc, expected);
  read(fc.content, m);
  EXPECT_MATRIX_NUMBERS(m, expected);
}

class FileReadDeathTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileReadDeathTest, ReportsOneLineAndExits) {
  const FileCase& fc = GetParam();
  M3D_EXPECT_EXIT(
      {
        Matrix3D m;
        read(fc.content, m);
      },
      ::testing::ExitedWithCode(1), ::testing::Eq(std::string(fc.error)));
}

// The checked reader on the same table: the same matrix, or the same line
// (without its newline) returned with the caller's matrix left as it was.
class FileReadChecked : public ::testing::TestWithParam<FileCase> {};

int readChecked(const std::string& content, Matrix3D m, char* message, size_t size) {
  FILE* stream = streamWith(content);
  const int status = matrix3DFileReadChecked(stream, m, message, size);
  std::fclose(stream);
  return status;
}

TEST_P(FileReadChecked, ReadsOrReturnsTheLineOfTheExitingReader) {
  const FileCase& fc = GetParam();
  Matrix3D m, before;
  matrixSequence(m);
  matrixSequence(before);
  char message[256] = "untouched";
  const int status = readChecked(fc.content, m, message, sizeof message);
  if (fc.error == nullptr) {
    Matrix3D expected;
    expectedMatrixOf(fc, expected);
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(message, "");
    EXPECT_MATRIX_NUMBERS(m, expected);
  } else {
    std::string line(fc.error);
    line.pop_back();  // the newline
    EXPECT_EQ(status, 1);
    EXPECT_EQ(std::string(message), line);
    EXPECT_MATRIX_BITS(m, before);
  }
}

// The message is cut to the buffer and always terminated; a buffer of size 0
// (and no buffer) is not written.
TEST(FileReadCheckedMessage, IsCutToTheBuffer) {
  Matrix3D m;
  char message[8] = "xxxxxxx";
  EXPECT_EQ(readChecked("1 2 3\n", m, message, 6), 1);
  EXPECT_STREQ(message, "Matri");
  EXPECT_EQ(readChecked("1 2 3\n", m, message + 7, 0), 1);
  EXPECT_EQ(message[7], '\0');
  EXPECT_EQ(readChecked("1 2 3\n", m, nullptr, 0), 1);
}

// The strict reader: every file of the table as the checked reader reads
// it, but a 4x4 matrix written row by row, which the matrix file reader
// would take as a rotation with translation 0 0 0, refused.
TEST_P(FileReadChecked, StrictReaderReadsTheSameFiles) {
  const FileCase& fc = GetParam();
  Matrix3D checked, strict;
  matrixSequence(checked);
  matrixSequence(strict);
  char checkedMessage[256], strictMessage[256];
  const int status = readChecked(fc.content, checked, checkedMessage, sizeof checkedMessage);
  FILE* stream = streamWith(fc.content);
  const int strictStatus =
      matrix3DFileReadStrictChecked(stream, strict, strictMessage, sizeof strictMessage);
  std::fclose(stream);
  if (strictStatus == 3) {
    GTEST_SKIP() << "a 4x4 matrix row by row";
  }
  EXPECT_EQ(strictStatus, status);
  EXPECT_STREQ(strictMessage, checkedMessage);
  EXPECT_MATRIX_BITS(strict, checked);
}

TEST(FileReadStrict, RefusesA4x4MatrixRowByRow) {
  const char* const refused[] = {
      "1 0 0 10\n0 1 0 20\n0 0 1 30\n0 0 0 1\n",  // numpy's savetxt
      "1.0e+00 0.0e+00 0.0e+00 1.0e+01\n0 1 0 2\n0 0 1 3\n0 0 0 1",
      "\357\273\2771,0,0,10\r\n0,1,0,20\r\n0,0,1,30\r\n0,0,0,1\r\n",
      "1\t0\t0\t10 \n0 1 0 20\n0 0 1 30\n0 0 0 1.0\nanything after\n",
  };
  for (const char* text : refused) {
    Matrix3D m, before;
    matrixSequence(m);
    matrixSequence(before);
    char message[256];
    FILE* stream = streamWith(text);
    EXPECT_EQ(matrix3DFileReadStrictChecked(stream, m, message, sizeof message), 3) << text;
    std::fclose(stream);
    EXPECT_STREQ(message,
                 "Matrix File is a 4x4 matrix written row by row (four numbers a line, the last "
                 "0 0 0 1), not a matrix file");
    EXPECT_MATRIX_BITS(m, before);
  }
  // Four fields on some lines only, another last line, or a fifth field:
  // a matrix file with extra fields, read as such.
  const char* const read[] = {
      "1 0 0 10\n0 1 0 20\n0 0 1 30\n0 0 0\n",  "1 0 0 10\n0 1 0 20\n0 0 1 30\n0 0 0 2\n",
      "1 0 0 10\n0 1 0\n0 0 1 30\n0 0 0 1\n",   "1 0 0 10 5\n0 1 0 20\n0 0 1 30\n0 0 0 1\n",
      "1 0 0 x\n0 1 0 20\n0 0 1 30\n0 0 0 1\n",
  };
  for (const char* text : read) {
    Matrix3D m;
    FILE* stream = streamWith(text);
    EXPECT_EQ(matrix3DFileReadStrictChecked(stream, m, nullptr, 0), 0) << text;
    std::fclose(stream);
    EXPECT_EQ(m[0][0], 1.0f);
  }
}

// The 4x4 text: H row by row, what other tools write, read and written
// without loss; a bad one refused with its line, the matrix kept.
TEST(Homogeneous, ReadsRowByRowInAnyLayout) {
  Matrix3D expected;
  matrix3DInit(expected);
  expected[0][0] = 0, expected[1][0] = -1, expected[0][1] = 1, expected[1][1] = 0;
  matrix3DTranslationSet(expected, 10, 20.5f, -30, 0);
  for (const char* text :
       {"0 -1 0 10\n1 0 0 20.5\n0 0 1 -30\n0 0 0 1\n", "0,-1,0,10,1,0,0,20.5,0,0,1,-30,0,0,0,1",
        "\357\273\2770 -1 0 10\r\n1 0 0 20.5\r\n0 0 1 -30\r\n0 0 0 1\r\n\r\n",
        "  0 -1\t0 10\n\n1 0 0 20.5 0 0 1 -30\n0 0 0 1"}) {
    Matrix3D m;
    matrixSequence(m);
    char message[256] = "untouched";
    FILE* stream = streamWith(text);
    EXPECT_EQ(matrix3DHomogeneousReadChecked(stream, m, message, sizeof message), 0) << text;
    std::fclose(stream);
    EXPECT_STREQ(message, "");
    EXPECT_MATRIX_BITS(m, expected) << text;
  }
}

TEST(Homogeneous, RefusesWhatIsNotA4x4Transform) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "has 0 numbers, needs 16 (a 4x4 matrix, row by row)"},
      {"1 0 0 0\n0 1 0 0\n0 0 1 0\n", "has 12 numbers, needs 16 (a 4x4 matrix, row by row)"},
      {"1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n5\n",
       "line 5: more than 16 numbers (a 4x4 matrix, row by row)"},
      {"1 0 0 0\n0 1 x 0\n", "line 2, field 3 is not a number"},
      {"1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0.5 1\n",
       "the last row is 0 0 0.5 1, not 0 0 0 1: not an affine transform"},
      {"1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 nan\n",
       "the last row is 0 0 0 nan, not 0 0 0 1: not an affine transform"},
  };
  for (const auto& c : cases) {
    Matrix3D m, before;
    matrixSequence(m);
    matrixSequence(before);
    char message[256];
    FILE* stream = streamWith(c.text);
    EXPECT_EQ(matrix3DHomogeneousReadChecked(stream, m, message, sizeof message), 1) << c.text;
    std::fclose(stream);
    EXPECT_STREQ(message, c.message);
    EXPECT_MATRIX_BITS(m, before);
  }
}

TEST(Homogeneous, WritesWhatReadsBackBitForBit) {
  Matrix3D m, back;
  matrix3DRotationSet(m, 1, 2, 3, 30, 1);
  matrix3DTranslationSet(m, -0.0f, 1e-45f, floatFromBits(0x7fc12345u), 0);
  m[2][1] = 0.1f;
  m[1][0] = FLT_MAX;
  m[0][3] = -0.0f;  // a last row that equals 0 0 0 1 is taken as written
  FILE* stream = temporaryStream();
  matrix3DHomogeneousWrite(stream, m);
  const std::string text = streamContent(stream);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
  EXPECT_EQ(text.back(), '\n');
  matrixSequence(back);
  EXPECT_EQ(matrix3DHomogeneousReadChecked(stream, back, nullptr, 0), 0) << text;
  std::fclose(stream);
  EXPECT_MATRIX_BITS(back, m);
}

INSTANTIATE_TEST_SUITE_P(Files, FileReadChecked, ::testing::ValuesIn(fileCases()), ByCaseName());
INSTANTIATE_TEST_SUITE_P(Files, FileRead, ::testing::ValuesIn(casesThatRead(true)), ByCaseName());
INSTANTIATE_TEST_SUITE_P(Files, FileReadDeathTest, ::testing::ValuesIn(casesThatRead(false)),
                         ByCaseName());

}  // namespace
