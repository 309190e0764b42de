// trig/inverse.h - the library's own inverse trigonometric functions, for
// the rotation code: the same bits on every platform (integer and IEEE
// +, -, *, /, sqrt only), correctly rounded to the nearest float (checked
// against MPFR: asin and acos on every float, atan2 on random and hard
// inputs). Library-internal, C++ only.
#ifndef MATRIX3D_TRIG_H
#define MATRIX3D_TRIG_H

// atan2 in [-180, 180]: quadrants, signed zeros and infinities as C's atan2
// (atan2(+-0, -0) = +-180, atan2(+-inf, -inf) = +-135, ...). A NaN
// argument gives the first NaN argument, quieted (the same bits on every
// platform).
float m3dAtan2Degrees(float y, float x);
// asin in [-90, 90], acos in [0, 180]; a NaN gives itself, quieted, and
// |x| > 1 gives 0x7fc00000.
float m3dAsinDegrees(float x);
float m3dAcosDegrees(float x);

// The same in radians: [-pi, pi], [-pi/2, pi/2] and [0, pi], with pi the
// float nearest it (so a result may exceed pi by its rounding).
float m3dAtan2Radians(float y, float x);
float m3dAsinRadians(float x);
float m3dAcosRadians(float x);

#endif  // MATRIX3D_TRIG_H
