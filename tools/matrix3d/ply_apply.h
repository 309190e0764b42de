// apply on a PLY file: recognised by its first line, mapped as it streams
// (ply_stream.h).
#ifndef MATRIX3D_TOOL_PLY_APPLY_H
#define MATRIX3D_TOOL_PLY_APPLY_H

#include "Matrix3D.h"

class LineInput;

// Whether the input's first line is "ply" (LF or CR LF), read no further
// than it takes to tell.
bool isPlyInput(LineInput& in);
// Maps the PLY file `in` through m to standard output: false after
// reporting a refusal, a read error or a write error. origin: that of
// double x y z, or null for the file's own (its first vertex's).
// f32Output (--output f32) is refused: the output is PLY.
bool applyToPly(LineInput& in, Matrix3D m, bool f32Output, const double* origin);

#endif
