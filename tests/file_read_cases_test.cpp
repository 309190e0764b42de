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

INSTANTIATE_TEST_SUITE_P(Files, FileRead, ::testing::ValuesIn(casesThatRead(true)), ByCaseName());
INSTANTIATE_TEST_SUITE_P(Files, FileReadDeathTest, ::testing::ValuesIn(casesThatRead(false)),
                         ByCaseName());

}  // namespace
