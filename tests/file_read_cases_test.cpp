// The matrix file reader on one table of files: each reads to the stated
// matrix, or ends the process with exit status 1 and the stated line on
// standard error. Never a crash, and never a number read as 0 by mistake.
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

INSTANTIATE_TEST_SUITE_P(Files, FileReadChecked, ::testing::ValuesIn(fileCases()), ByCaseName());
INSTANTIATE_TEST_SUITE_P(Files, FileRead, ::testing::ValuesIn(casesThatRead(true)), ByCaseName());
INSTANTIATE_TEST_SUITE_P(Files, FileReadDeathTest, ::testing::ValuesIn(casesThatRead(false)),
                         ByCaseName());

}  // namespace
