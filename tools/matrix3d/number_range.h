// Numbers that a float cannot hold: beyond its range (1e39, 1e999 read as
// inf) or nonzero but below its smallest value (1e-50 read as 0). The
// library reads them as C does; the tool says so on standard error.
#ifndef MATRIX3D_TOOL_NUMBER_RANGE_H
#define MATRIX3D_TOOL_NUMBER_RANGE_H

#include <string>
#include <vector>

// Field n (from 1) of line, as the reader splits the fields, without the
// blanks around it; empty if there is none.
std::string fieldText(const char* line, long n);

// Warns if `text`, read as `value`, lost its magnitude; `where` says where
// it stands ("FILE: line 3, field 2"; empty for an argument). True if it
// warned.
bool warnIfOutOfRange(const std::string& where, const std::string& text, float value);

// The same for the first such field of the lines of a matrix or rotation
// file (three numbers a line, `values` as read).
void warnAboutOutOfRange(const std::string& name, const std::vector<std::string>& lines,
                         const float* values);

#endif
