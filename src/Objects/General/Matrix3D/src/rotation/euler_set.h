// rotation/euler_set.h - the block of three elementary rotations by angles
// in degrees, each entry the float nearest the exact product. Library-internal.
#ifndef MATRIX3D_ROTATION_EULER_SET_H
#define MATRIX3D_ROTATION_EULER_SET_H

#include "Matrix3D.h"
#include "fp/arch.h"

// How an entry of the block was decided: by the double product and a bound
// for every entry at once, by a bound of its own, or in wide fixed point.
enum M3dEulerLevel { kM3dEulerUniform = 1, kM3dEulerOwnBound = 2, kM3dEulerWide = 3 };

// Sets the block of Matrix to R rounded entry by entry to the float nearest
// (ties to even; zeros +0), R the product of the rotations by angles[k]
// degrees about axis[k] (0, 1, 2 for x, y, z; no axis twice in a row) in
// the order given, or in the reverse order if reversed. Mode 1 sets the
// rest of the matrix to the identity's. The angles are finite and the
// caller rounds to nearest. Returns the highest level an entry needed.
int m3dEulerSetBlock(Matrix3D Matrix, const int axis[3], bool reversed, const float angles[3],
                     long mode);

// The bound of the error of every entry of the block in double.
constexpr double kM3dEulerBound = 0x1p-41;

// The sequences by index: 0 to 11 the axes of E_A E_B E_C in the order of
// 9 A + 3 B + C (as upper-case letters), 12 to 23 the same letters in
// lower case (extrinsic: the product in the reverse order).
constexpr int kM3dEulerAxes[12][3] = {{0, 1, 0}, {0, 1, 2}, {0, 2, 0}, {0, 2, 1},
                                      {1, 0, 1}, {1, 0, 2}, {1, 2, 0}, {1, 2, 1},
                                      {2, 0, 1}, {2, 0, 2}, {2, 1, 0}, {2, 1, 2}};

// The intrinsic index of axes a, b, c.
constexpr int m3dEulerIndex(int a, int b, int c) {
  int k = 0;
  while (kM3dEulerAxes[k][0] != a || kM3dEulerAxes[k][1] != b || kM3dEulerAxes[k][2] != c) k++;
  return k;
}

// matrix3DEulerSet for a known sequence by its index, the angles as the
// caller gives them: its status, 0.
M3D_INTERNAL int m3dEulerSetIndexed(Matrix3D Matrix, int index, float a1, float a2, float a3,
                                    long mode);

#if defined(MATRIX3D_KERNELS_AVX2)
// The same in AVX2 with fused multiply-adds (rotation/euler_avx2.cpp), by
// index: the common case, and m3dEulerSetIndexed for the rest. The
// arguments are matrix3DEulerSet's (the sequence unused), so that a jump
// passes them as they are.
typedef int (*M3dEulerSetKernel)(Matrix3D Matrix, const char* sequence, float a1, float a2,
                                 float a3, long mode);
M3D_INTERNAL extern const M3dEulerSetKernel kM3dEulerSetAvx2[24];
#endif

#endif  // MATRIX3D_ROTATION_EULER_SET_H
