// The fields of a point line beyond what the string module checks.
#ifndef MATRIX3D_TOOL_POINT_FIELDS_H
#define MATRIX3D_TOOL_POINT_FIELDS_H

#include <cstddef>

// The number (from 1) of the first empty field of a comma-separated line:
// nothing but blanks before its comma (",1,2,3", "1,,2,3") or after the last
// comma ("1,2,3,"). 0 if there is none. (The string module takes a run of
// separators as one, so "1,,2,3" would read as 1 2 3.)
long emptyField(const char* line, size_t length);

#endif
