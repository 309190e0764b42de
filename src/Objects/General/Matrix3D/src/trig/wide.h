// trig/wide.h - wide fixed-point numbers, for the slow paths that must
// decide the rounding of every result: a sign and a magnitude of 32 integer
// and 768 fraction bits, in 32-bit limbs multiplied in uint64 (portable C++,
// no __int128, no floating point but the conversions). Near a midpoint
// between two floats a double or double-double result can stay undecided;
// an error near 2^-740 leaves undecided only values within it of a
// midpoint, and none whose exact value is 0 (the midpoint nearest 0 is
// 2^-150). That is below the distance to a midpoint of every rotation
// entry that is not one: an entry exact but for a term in a tiny axis
// component (2^-277 of the largest at least) stays 2^-710 away or more.
// Library-internal, C++ only.
#ifndef MATRIX3D_TRIG_WIDE_H
#define MATRIX3D_TRIG_WIDE_H

#include <cstdint>

constexpr int kM3dWideLimbs = 25;  // 1 integer limb, 24 fraction limbs

// The value is (-1)^negative * sum of limb[k] * 2^(32k - 768); zero has
// negative false. Results are truncated toward zero at 2^-768; a magnitude
// of 2^32 or more wraps (the callers' values stay below 8).
struct M3dWide {
  uint32_t limb[kM3dWideLimbs];
  bool negative;
};

// x exactly, but the bits below 2^-768 (|x| < 2^32).
M3dWide m3dWideFromDouble(double x);

M3dWide m3dWideNeg(const M3dWide& a);
M3dWide m3dWideAdd(const M3dWide& a, const M3dWide& b);
M3dWide m3dWideSub(const M3dWide& a, const M3dWide& b);
// a * b, error below 2^-762.
M3dWide m3dWideMul(const M3dWide& a, const M3dWide& b);
// a * k exactly, and a / k with error below 2^-768 (k > 0).
M3dWide m3dWideMulSmall(const M3dWide& a, uint32_t k);
M3dWide m3dWideDivSmall(const M3dWide& a, uint32_t k);

// sin and cos of a finite float angle, in degrees (reduced exactly modulo
// 360) and in radians (Payne-Hanek with 1024 bits of 1/pi), each with an
// absolute error below 2^-750 in degrees, 2^-740 in radians. Exact zeros
// and ones of the degrees (0, 90, 180, ...) come out exact.
void m3dWideSinCosDegrees(float degrees, M3dWide* s, M3dWide* c);
void m3dWideSinCosRadians(float radians, M3dWide* s, M3dWide* c);

// The unit vector a/|a| of a finite non-zero float vector, each component
// with an absolute error below 2^-750.
void m3dWideUnitAxis(float x, float y, float z, M3dWide u[3]);

// The float nearest v (ties to even; -0 for a negative v that rounds to 0)
// for a v known to within 2^errorExponent (-760 <= errorExponent <= -160).
// A v that close to a midpoint between two floats is taken for the
// midpoint itself, and *nearMidpoint says so: the callers' exact values
// (sums of products of sines, cosines and axis components) come that near
// only by being the midpoint.
float m3dWideToFloat(const M3dWide& v, int errorExponent, bool* nearMidpoint);

#endif  // MATRIX3D_TRIG_WIDE_H
