/*
 * text/file_lines.h - how a matrix file is read, in one place: the
 * library's readers and matrix3DFileReadLinesChecked (which says where a
 * file is wrong, for the tool) all read through m3dReadFileLines.
 *
 * Each line comes from stringGetFromFile (a line longer than its buffer is
 * cut as the string module cuts it) and its first three fields from
 * `field`. A UTF-8 byte order mark in front of the first line, as Windows
 * editors save one, is skipped: such a file could never be read before, so
 * no file that read reads otherwise (the writer never writes one).
 */
#ifndef MATRIX3D_FILE_LINES_H
#define MATRIX3D_FILE_LINES_H

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "StringModule.h"

enum M3dFileStatus { kM3dFileRead = 0, kM3dFileShort, kM3dFileReadError, kM3dFileBadField };

// Where reading stopped, when it did not read every line.
struct M3dFileFault {
  int line;    // the line that could not be read or parsed, from 1
  long field;  // a bad field: its number, from 1
  int found;   // a bad field: STRING_FIELD_MISSING or STRING_FIELD_NOT_A_NUMBER
  int error;   // a read error: errno
};

/*
 * Reads `lines` lines of fpt, from where it stands, into values (three
 * numbers a line). field(s, n, &value) reads field n of s (from 1) and
 * returns STRING_FIELD_OK or why not. Returns kM3dFileRead, or why it
 * stopped, with the details in *fault.
 *
 * A read error is told by the stream's error indicator; when the caller's
 * stream had it set already (errorBefore), by errno.
 */
template <typename FieldReader>
int m3dReadFileLines(FILE* fpt, int lines, double values[][3], bool errorBefore, FieldReader field,
                     M3dFileFault* fault) {
  char s[1024];
  static_assert(sizeof s >= STRING_LINE_CAPACITY, "line buffer smaller than the string module's");
  for (int line = 0; line < lines; line++) {
    fault->line = line + 1;
    errno = 0;
    if (stringGetFromFile(s, "", fpt, stdout, 1) == nullptr) {
      fault->error = errno;
      if (errorBefore ? fault->error != 0 : std::ferror(fpt) != 0) return kM3dFileReadError;
      return kM3dFileShort;
    }
    const char* text = s;
    if (line == 0 && std::strncmp(text, "\xef\xbb\xbf", 3) == 0) text += 3;
    for (long k = 1; k <= 3; k++) {
      const int found = field(text, k, &values[line][k - 1]);
      if (found != STRING_FIELD_OK) {
        fault->field = k;
        fault->found = found;
        return kM3dFileBadField;
      }
    }
  }
  return kM3dFileRead;
}

#endif /* MATRIX3D_FILE_LINES_H */
