/*
 * Builds four view bases, three constant and one from two angles.
 */
#include "draw/views.h"

#include "Matrix3D.h"

void m3dViewsMake(float azimuthDegrees, float elevationDegrees, m3dView views[kViewCount]) {
  float sa, ca, se, ce;
  matrix3DSinCos(azimuthDegrees, &sa, &ca);
  matrix3DSinCos(elevationDegrees, &se, &ce);
  const double s = sa, c = ca, e = se, f = ce;
  // At azimuth 0, elevation 0 gives the front view's vectors and elevation 90 the top view's.
  views[kViewOblique] = {{c, s, 0}, {-e * s, e * c, f}, {s * f, -c * f, e}};
  views[kViewTop] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  views[kViewFront] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
  views[kViewSide] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
}
