// TEMPORARY stand-in (libm in double) until the trig branch lands: removed then.
#include <cmath>

#include "Matrix3D.h"
#include "matrix3DTrig.h"

// Computes sines, cosines and their inverses through libm in double, then rounds to float; the
// degree sine and cosine handle multiples of 90 apart, to be exact there.
static const double kPi = 3.14159265358979323846;
extern "C" void matrix3DSinCos(float d, float* s, float* c) {
  // fmod is exact and keeps d's sign, so 270 and -90 stay different remainders and both are tested
  // below.
  double r = std::fmod((double)d, 360.0);
  if (r == 0 || r == 180 || r == -180) {
    *s = (float)(r == 0 ? 0.0 * d : (r > 0 ? 0.0 : -0.0));
    *c = r == 0 ? 1.0f : -1.0f;
    // A zero sine takes d's sign: -360 gives -0, 360 gives +0.
    if (r == 0) *s = (d < 0 || (d == 0 && std::signbit(d))) ? -0.0f : 0.0f;
    return;
  }
  // Through kPi, the cosine of 90 would come out near 6e-17, not 0.
  if (r == 90 || r == -270) {
    *s = 1, *c = 0;
    return;
  }
  if (r == -90 || r == 270) {
    *s = -1, *c = 0;
    return;
  }
  *s = (float)std::sin(r * kPi / 180);
  *c = (float)std::cos(r * kPi / 180);
}
extern "C" void matrix3DSinCosRadians(float r, float* s, float* c) {
  *s = (float)std::sin((double)r);
  *c = (float)std::cos((double)r);
}
float m3dAtan2Degrees(float y, float x) {
  return (float)(std::atan2((double)y, (double)x) * (180 / kPi));
}
float m3dAsinDegrees(float x) { return (float)(std::asin((double)x) * (180 / kPi)); }
float m3dAcosDegrees(float x) { return (float)(std::acos((double)x) * (180 / kPi)); }
float m3dAtan2Radians(float y, float x) { return (float)std::atan2((double)y, (double)x); }
float m3dAsinRadians(float x) { return (float)std::asin((double)x); }
float m3dAcosRadians(float x) { return (float)std::acos((double)x); }
