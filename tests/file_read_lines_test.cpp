// matrix3DFileReadLinesChecked: the lines of a matrix file read as the
// matrix file reader reads them, a fault named by its line.
#include <cstdio>
#include <cstring>
#include <string>

#include "bits.h"
#include "cases.h"
#include "file_cases.h"
#include "streams.h"

namespace {

// Values the reader must not touch on a fault.
void fillValues(float values[4][3]) {
  for (int i = 0; i < 12; i++) values[i / 3][i % 3] = 100.0f + static_cast<float>(i);
}

class FileReadLines : public ::testing::TestWithParam<FileCase> {};

// Every file of the reader's table: the four lines read to the matrix file
// reader's numbers bit for bit, or are refused where it refuses, naming a
// line of the file, the values left as they were.
TEST_P(FileReadLines, ReadWhatTheMatrixFileReaderReads) {
  const FileCase& fc = GetParam();
  FILE* stream = streamWith(fc.content);
  Matrix3D m;
  const int readerStatus = matrix3DFileReadChecked(stream, m, nullptr, 0);
  std::rewind(stream);
  float values[4][3], before[4][3];
  fillValues(values);
  fillValues(before);
  int line = -1;
  char message[MATRIX3D_MESSAGE_SIZE] = "untouched";
  const int status =
      matrix3DFileReadLinesChecked(stream, 4, values, &line, message, sizeof message);
  std::fclose(stream);
  EXPECT_EQ(status, readerStatus);
  if (status == 0) {
    EXPECT_STREQ(message, "");
    for (int i = 0; i < 4; i++)
      for (int k = 0; k < 3; k++)
        EXPECT_FLOAT_BITS(values[i][k], i < 3 ? m[k][i] : m[3][k]) << "line " << i + 1;
  } else {
    EXPECT_GE(line, 1);
    EXPECT_LE(line, 4);
    EXPECT_NE(message[0], '\0');
    EXPECT_EQ(std::memcmp(values, before, sizeof values), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, FileReadLines, ::testing::ValuesIn(fileCases()), ByCaseName());

struct LinesCase {
  const char* name;
  std::string content;
  int lines;
  int status;
  int line;             // the line at fault
  const char* message;  // with status 0: values 1, 2, 3, ... line by line
};
inline void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class FileReadLinesFault : public ::testing::TestWithParam<LinesCase> {};

TEST_P(FileReadLinesFault, NamesItsLine) {
  const LinesCase& c = GetParam();
  FILE* stream = streamWith(c.content);
  std::rewind(stream);
  float values[4][3];
  fillValues(values);
  int line = -1;
  char message[MATRIX3D_MESSAGE_SIZE];
  EXPECT_EQ(matrix3DFileReadLinesChecked(stream, c.lines, values, &line, message, sizeof message),
            c.status);
  EXPECT_EQ(line, c.line);
  EXPECT_STREQ(message, c.message);
  if (c.status == 0) {
    for (int i = 0; i < 3 * c.lines; i++)
      EXPECT_EQ(values[i / 3][i % 3], static_cast<float>(i + 1));
  }
  // Without a buffer or a line: the same answer.
  std::rewind(stream);
  EXPECT_EQ(matrix3DFileReadLinesChecked(stream, c.lines, values, nullptr, nullptr, 0), c.status);
  std::fclose(stream);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileReadLinesFault,
    ::testing::Values(
        LinesCase{"rotation_rows", "1 2 3\n4 5 6\n7,8,9\n", 3, 0, 0, ""},
        LinesCase{"byte_order_mark",
                  "\xef\xbb\xbf"
                  "1 2 3\n",
                  1, 0, 0, ""},
        LinesCase{"three_of_four", "1 0 0\n0 1 0\n0 0 1\n", 4, 1, 4, "has 3 lines, needs 4"},
        LinesCase{"one_of_three", "1 0 0", 3, 1, 2, "has 1 line, needs 3"},
        LinesCase{"none", "", 2, 1, 1, "has 0 lines, needs 2"},
        LinesCase{"not_a_number", "1 0 0\n0 1 x\n0 0 1\n", 3, 1, 2,
                  "line 2, field 3 is not a number"},
        LinesCase{"missing", "1 0 0\n\n0 0 1\n", 3, 1, 2, "line 2, field 1 is missing"},
        LinesCase{"no_lines", "1 2 3\n", 0, 1, 0,
                  "Lines (0) is not 1 to 4: in matrix3DFileReadLinesChecked"},
        LinesCase{"five_lines", "1 2 3\n", 5, 1, 0,
                  "Lines (5) is not 1 to 4: in matrix3DFileReadLinesChecked"}),
    ByCaseName());

// From where the stream stands, and no further than its lines: a line of
// the caller's own before them, and the next lines after them, are left.
TEST(FileReadLinesStream, ReadsFromWhereItStandsAndNoFurther) {
  FILE* stream = streamWith("# rows\n1 2 3\n4 5 6\n");
  std::rewind(stream);
  char heading[16];
  ASSERT_NE(std::fgets(heading, sizeof heading, stream), nullptr);
  float values[1][3];
  for (float first : {1.0f, 4.0f}) {
    EXPECT_EQ(matrix3DFileReadLinesChecked(stream, 1, values, nullptr, nullptr, 0), 0);
    EXPECT_EQ(values[0][0], first);
  }
  int line = 0;
  EXPECT_EQ(matrix3DFileReadLinesChecked(stream, 1, values, &line, nullptr, 0), 1);
  EXPECT_EQ(line, 1);
  std::fclose(stream);
}

}  // namespace
