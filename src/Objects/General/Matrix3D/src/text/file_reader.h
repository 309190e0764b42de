/*
 * text/file_reader.h - the matrix file reader shared by matrix3DFileRead,
 * which ends the process on a bad file, and matrix3DFileReadChecked, which
 * returns its message: the twelve numbers and the message of a fault are
 * found in one place, so that the two say the same.
 */
#ifndef MATRIX3D_FILE_READER_H
#define MATRIX3D_FILE_READER_H

#include <cstdio>
#include <cstring>

#include "Matrix3D.h"
#include "StringModule.h"
#include "text/file_lines.h"
#include "text/real_from_double.h"

// Where the twelve numbers of the file go: position p (line p / 3, field
// p % 3) holds H(row, column), stored in Matrix[column][row]. The three
// lines of the linear part are the rows of A; the fourth is the
// translation, column 3.
struct M3dFileElement {
  unsigned char column, row;
};
static const M3dFileElement kM3dFileElements[12] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1},
                                                    {0, 2}, {1, 2}, {2, 2}, {3, 0}, {3, 1}, {3, 2}};

/*
 * Reads a matrix file from the start of fpt into Matrix (from the identity;
 * on a fault Matrix holds the identity and the numbers before it).
 * Numbers are parsed and rounded to nearest by field(s, n, &value), which
 * returns STRING_FIELD_OK or why not. Returns kM3dFileRead or the fault,
 * with its details in *fault.
 */
template <typename FieldReader>
int m3dReadMatrixFile(FILE* fpt, Matrix3D Matrix, FieldReader field, M3dFileFault* fault) {
  matrix3DInit(Matrix);
  std::fseek(fpt, 0L, SEEK_SET);
  // The error indicator is the caller's (say, of a write that failed before
  // on a stream for update): it is left as it is, not cleared.
  const bool errorBefore = std::ferror(fpt) != 0;
  double values[4][3];
  const int status = m3dReadFileLines(fpt, 4, values, errorBefore, field, fault);
  if (status != kM3dFileRead) return status;
  for (int p = 0; p < 12; p++) {
    const M3dFileElement& e = kM3dFileElements[p];
    Matrix[e.column][e.row] = m3dRealFromDouble(values[p / 3][p % 3]);
  }
  return kM3dFileRead;
}

/*
 * The one-line message of a fault, without a newline, in message (size
 * bytes, cut to fit and terminated when size > 0): what the exiting reader
 * prints. A field is named as stringGetNthRealData names it.
 */
static inline void m3dFileFaultMessage(char* message, size_t size, int status,
                                       const M3dFileFault& fault) {
  if (size == 0) return;
  if (status == kM3dFileReadError) {
    std::snprintf(message, size, "Matrix File cannot be read: %s", std::strerror(fault.error));
  } else if (status == kM3dFileBadField) {
    std::snprintf(message, size, "Field %ld %s: in stringGetNthRealData", fault.field,
                  fault.found == STRING_FIELD_MISSING ? "is missing" : "is not a number");
  } else {
    std::snprintf(message, size, "Matrix File is Wrong!!");
  }
}

#endif /* MATRIX3D_FILE_READER_H */
