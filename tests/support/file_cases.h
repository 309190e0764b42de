// The table of matrix files that the reader's tests and the tool's tests
// share: each reads to the stated matrix, or the reader ends the process
// with the stated line on standard error.
#ifndef MATRIX3D_TEST_FILE_CASES_H
#define MATRIX3D_TEST_FILE_CASES_H

#include <ostream>
#include <string>
#include <vector>

#include "Matrix3D.h"

struct FileCase {
  const char* name;
  std::string content;
  const char* error;  // the line on standard error, or null: the file reads
  float values[12];   // when it reads: line by line, three per line
};
inline void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

const std::vector<FileCase>& fileCases();
// The cases that read (true) or that do not (false).
std::vector<FileCase> casesThatRead(bool reads);
// The matrix a case that reads reads to.
void expectedMatrixOf(const FileCase& c, Matrix3D m);

#endif
