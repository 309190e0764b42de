// A point line, read as apply reads it, and what to say when it is not one.
#ifndef MATRIX3D_TOOL_POINT_FIELDS_H
#define MATRIX3D_TOOL_POINT_FIELDS_H

#include <cstddef>
#include <string>

// The number (from 1) of the first empty field of a comma-separated line:
// nothing but blanks before its comma (",1,2,3", "1,,2,3") or after the last
// comma ("1,2,3,"). 0 if there is none. (The string module takes a run of
// separators as one, so "1,,2,3" would read as 1 2 3.)
long emptyField(const char* line, size_t length);

enum class PointLine {
  kPoint,    // three numbers, in xyz
  kSkipped,  // blank, or a comment (first non-blank byte '#')
  kHeader,   // a line of names and no number ("x,y,z"), before any point
  kBad,      // *fault says why
};

// Reads the line (its LF gone; a CR before it is taken off here). `first`:
// the input's first line (a UTF-8 byte order mark is skipped there);
// `header`: no point or other line read from the input yet, so that a line
// of names may be a header. *fault follows "line N" in the message:
// ", field 2 is not a number", ": a NUL byte, not text", ...
PointLine readPointLine(char* line, size_t length, bool first, bool header, double xyz[3],
                        std::string* fault);

#endif
