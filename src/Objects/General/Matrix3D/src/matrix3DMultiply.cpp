// Composition of two transforms: P[i][j] = sum over k of A[k][j] * B[i][k]
// (the kernel: m3dProduct in kernels/dispatch.h).
#include "Matrix3D.h"
#include "kernels/dispatch.h"

extern "C" void matrix3DMultiply(Matrix3D A, Matrix3D B) { m3dProduct(A, B, A); }

extern "C" void matrix3DMultiplyInv(Matrix3D A, Matrix3D B) { m3dProduct(A, B, B); }
