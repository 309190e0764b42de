// trig/sin_cos_double.h - the sine and cosine's double path with its error
// bound, for the rotations' fast path (rotation/axis_angle.h), which rounds
// its own formula rather than the sine and cosine. Library-internal.
#ifndef MATRIX3D_TRIG_SIN_COS_DOUBLE_H
#define MATRIX3D_TRIG_SIN_COS_DOUBLE_H

// sin, cos and 1 - cos (v) of a float angle in double, in the default
// rounding: |s - sin| <= 2^-45 |s|, |c - cos| <= 2^-45 |c|, and
// |v - (1 - cos)| <= 2^-45 |v| + vSlack, where vSlack is r^6/512 within
// r <= pi/512 of a whole turn (where v is the polynomial alone, short of its
// r^6/6! term) and 2^-51 elsewhere (the table's cosine is a double). Exact at multiples of 90
// degrees. An inf or NaN angle gives NaNs.
struct M3dSinCosDouble {
  double s, c, v, vSlack;
};
M3dSinCosDouble m3dSinCosDegreesDouble(float degrees);
M3dSinCosDouble m3dSinCosRadiansDouble(float radians);

#endif  // MATRIX3D_TRIG_SIN_COS_DOUBLE_H
