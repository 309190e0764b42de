/*
 * Matrix3DRotation.h - angles and rotations with the same bits everywhere;
 * included by Matrix3D.h.
 *
 * Sine and cosine are correctly rounded to the nearest float for every
 * float input (checked against MPFR on all 2^32 of them), computed with
 * integer and IEEE +, -, *, /, sqrt only: no call into the C library's
 * sinf or cosf, so every platform gives the same bits.
 */
#ifndef MATRIX3D_ROTATION_H
#define MATRIX3D_ROTATION_H

#ifdef __cplusplus
extern "C" {
#endif

/* Angles */

/*
 * Stores sin and cos of pi*degrees/180 in *s and *c, each rounded to the
 * nearest float from the exact value (the angle is reduced exactly, for
 * every finite input). Multiples of 90 give exactly 0 and +-1, 30 gives
 * *s = 0.5. Zeros as IEEE 754's sinPi and cosPi: the sine of a multiple of
 * 180 (and of -0) is a zero with the sign of degrees, the cosine of an odd
 * multiple of 90 is +0. A NaN gives itself (quieted) in both, +-inf the
 * NaN 0x7fc00000: the same bits on every platform.
 */
extern void matrix3DSinCos(float degrees, float* s, float* c);

/*
 * Stores sin and cos of radians in *s and *c, each rounded to the nearest
 * float from the exact value: the argument is reduced with 1/pi to enough
 * bits for every finite float, FLT_MAX included. sin(-0) is -0.
 * NaN and +-inf give NaN in both, as matrix3DSinCos does.
 */
extern void matrix3DSinCosRadians(float radians, float* s, float* c);

/* Rotations */

#ifdef __cplusplus
}
#endif

#endif /* MATRIX3D_ROTATION_H */
