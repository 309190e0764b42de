// A pose's caption: what describe says of it, in one line.
#ifndef MATRIX3D_DRAW_CAPTION_H
#define MATRIX3D_DRAW_CAPTION_H

#include <cstddef>

#include "Matrix3D.h"
#include "draw/svg_text.h"

// Appends the line for a finite pose: "rotation 30° about (0, 0, 1)" or
// "no rotation" for a rotation, else the words of the block (scaled,
// sheared, mirrored: describe/record.h), then its translation, and the
// determinant when the block is not a rotation. Numbers with at most two
// decimals. Returns the characters a reader sees (the degree sign's
// entity is one), for the width of the picture. The caller rounds to
// nearest.
size_t m3dCaptionAppend(m3dSvgText& out, const Matrix3D pose);

#endif
