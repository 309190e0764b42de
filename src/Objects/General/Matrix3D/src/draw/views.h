// The four views of the picture and their projection, in double in one
// fixed order (no contraction: fp/exact.h), so that every platform draws
// the same points.
#ifndef MATRIX3D_DRAW_VIEWS_H
#define MATRIX3D_DRAW_VIEWS_H

#include "fp/exact.h"

enum { kViewOblique, kViewTop, kViewFront, kViewSide, kViewCount };

// Orthonormal and right-handed: right x up = toward, toward the viewer.
struct m3dView {
  double right[3];
  double up[3];
  double toward[3];
};

// The oblique view turns the front view (x right, z up, seen from -y) by
// azimuth about z, then raises the eye by elevation; the others are fixed:
// top (x right, y up), front, side (y right, z up, seen from +x). The turn's
// sines and cosines are matrix3DSinCos's.
void m3dViewsMake(float azimuthDegrees, float elevationDegrees, m3dView views[kViewCount]);

inline double m3dDot(const double a[3], const double p[3]) {
  return (a[0] * p[0] + a[1] * p[1]) + a[2] * p[2];
}

#endif
