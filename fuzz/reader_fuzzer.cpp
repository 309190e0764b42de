// Fuzzes matrix3DFileRead. The reader ends the process on a bad file, by
// design; so each input is first read line by line by
// matrix3DFileReadLinesChecked (the reader's rules, with the string
// module's reporting parser), and only inputs that pass reach the reader,
// whose matrix must then hold exactly those numbers. Every input reaches
// matrix3DFileReadChecked, which must refuse the same inputs, with a message
// and the caller's matrix untouched, and read the others to the same bits;
// and the strict reader and the 4x4 reader beside them.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Matrix3D.h"
#include "StringModule.h"
#include "fuzz_support.h"

namespace {

// The strict reader reads what the checked reader reads, bit for bit, but
// for a 4x4 matrix row by row (status 3), which it refuses leaving the
// caller's matrix as it was.
void strictReadsAsChecked(const uint8_t* data, size_t size, int status, const Matrix3D checked,
                          const char* message) {
  FILE* stream = streamOver(data, size);
  if (stream == nullptr) return;
  Matrix3D strict;
  std::memset(strict, 0x5a, sizeof strict);
  char strictMessage[256] = "";
  const int strictStatus =
      matrix3DFileReadStrictChecked(stream, strict, strictMessage, sizeof strictMessage);
  std::fclose(stream);
  if (strictStatus == 3) {
    require(status == 0, "only a file that reads is taken for a 4x4 matrix");
    for (size_t i = 0; i < sizeof strict; i++)
      require(reinterpret_cast<const unsigned char*>(strict)[i] == 0x5a,
              "a refusal leaves the matrix as it was");
  } else {
    require(strictStatus == status, "the strict reader fails as the checked reader does");
    require(std::strcmp(strictMessage, message) == 0, "with the same message");
    if (status == 0) require(std::memcmp(strict, checked, sizeof strict) == 0, "the same bits");
  }
}

// The 4x4 reader on any input: 0, or a refusal with a message and the
// matrix left as it was; a read matrix has the last row 0 0 0 1.
void homogeneousReadIsSafe(const uint8_t* data, size_t size) {
  FILE* stream = streamOver(data, size);
  if (stream == nullptr) return;
  Matrix3D m;
  std::memset(m, 0x5a, sizeof m);
  char message[256] = "";
  const int status = matrix3DHomogeneousReadChecked(stream, m, message, sizeof message);
  std::fclose(stream);
  if (status != 0) {
    require(status == 1 && message[0] != '\0', "a refusal has a message");
    for (size_t i = 0; i < sizeof m; i++)
      require(reinterpret_cast<const unsigned char*>(m)[i] == 0x5a,
              "a refusal leaves the matrix as it was");
    return;
  }
  require(message[0] == '\0', "a read has no message");
  // As written: a -0 there is kept, as every other number's bits are.
  for (int c = 0; c < 3; c++) require(m[c][3] == 0.0f, "last row");
  require(m[3][3] == 1.0f, "last row");
}

// The first `lines` lines read, or refused naming a line up to `lines`
// with a message, the values left as they were; *line is the line at fault
// (lines + 1 when they read).
int readLines(const uint8_t* data, size_t size, int lines, float values[4][3], int* line) {
  FILE* stream = streamOver(data, size);
  if (stream == nullptr) return -1;
  std::memset(values, 0x5a, 4 * sizeof values[0]);
  char message[256] = "";
  *line = -1;
  const int status =
      matrix3DFileReadLinesChecked(stream, lines, values, line, message, sizeof message);
  std::fclose(stream);
  if (status == 0) {
    require(message[0] == '\0', "lines that read have no message");
    *line = lines + 1;
    return 0;
  }
  require(status == 1 || status == 2, "a refusal is 1 or 2");
  require(*line >= 1 && *line <= lines, "a refusal names one of the lines");
  require(message[0] != '\0', "a refusal has a message");
  for (size_t i = 0; i < 4 * sizeof values[0]; i++)
    require(reinterpret_cast<const unsigned char*>(values)[i] == 0x5a,
            "a refusal leaves the values as they were");
  return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The rules the reader reads by, with a parser that reports, not exits.
  float values[4][3];
  int faultLine;
  const int linesStatus = readLines(data, size, 4, values, &faultLine);
  if (linesStatus < 0) return 0;
  const bool readable = linesStatus == 0;
  // Fewer lines read where the lines before the fault do, to the same numbers.
  for (int lines = 1; lines < 4; lines++) {
    float first[4][3];
    int line;
    const int status = readLines(data, size, lines, first, &line);
    if (status < 0) return 0;
    require((status == 0) == (lines < faultLine), "the lines before a fault read");
    if (status == 0 && readable)
      for (int i = 0; i < 3 * lines; i++)
        requireSameFloat(first[i / 3][i % 3], values[i / 3][i % 3], "the same numbers");
  }

  FILE* checkedStream = streamOver(data, size);
  if (checkedStream == nullptr) return 0;
  Matrix3D checked;
  std::memset(checked, 0x5a, sizeof checked);
  char message[256] = "";
  const int status = matrix3DFileReadChecked(checkedStream, checked, message, sizeof message);
  std::fclose(checkedStream);
  require((status == 0) == readable, "the checked reader refuses what the reader refuses");
  strictReadsAsChecked(data, size, status, checked, message);
  homogeneousReadIsSafe(data, size);
  if (!readable) {
    require(message[0] != '\0', "a refusal has a message");
    for (size_t i = 0; i < sizeof checked; i++)
      require(reinterpret_cast<const unsigned char*>(checked)[i] == 0x5a,
              "a refusal leaves the matrix as it was");
    return 0;
  }

  FILE* stream = streamOver(data, size);
  if (stream == nullptr) return 0;
  std::fseek(stream, static_cast<long>(size / 2), SEEK_SET);  // the reader rewinds
  Matrix3D m;
  std::memset(m, 0xa5, sizeof m);
  matrix3DFileRead(stream, m);
  std::fclose(stream);
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) requireSameFloat(m[k][i], values[i][k], "rotation element");
  for (int k = 0; k < 3; k++) requireSameFloat(m[3][k], values[3][k], "translation");
  for (int r = 0; r < 3; r++) requireSameFloat(m[r][3], 0.0f, "fourth column");
  requireSameFloat(m[3][3], 1.0f, "fourth column");
  require(std::memcmp(m, checked, sizeof m) == 0, "the checked reader reads the same bits");
  return 0;
}
