// The peer libraries' versions of each operation, compiled in their own
// translation unit and never inlined, as calls into libMatrix3D.a are not.
// All matrices are 16 floats in the same layout as Matrix3D (column k of H
// in floats 4k..4k+3, which is what Eigen, GLM and cglm call column-major),
// aligned to 32 bytes for cglm (its AVX kernels load 32 bytes aligned).
// cglm comes twice: its compiled glmc_* calls, which Debian builds for the
// x86-64 baseline whatever our flags, and its header-inline glm_* functions
// compiled here with the benchmark's own flags (cglmInline).
#ifndef MATRIX3D_BENCH_PEERS_H
#define MATRIX3D_BENCH_PEERS_H

#include <cstdio>

#define PEER_API __attribute__((noinline))

// a := H(a).H(b)
PEER_API void eigenMultiply(float* a, const float* b);
PEER_API void glmMultiply(float* a, const float* b);
PEER_API void cglmMultiply(float* a, float* b);
PEER_API void cglmInlineMultiply(float* a, float* b);
// b := H(a).H(b)
PEER_API void eigenMultiplyInv(const float* a, float* b);
PEER_API void glmMultiplyInv(const float* a, float* b);
PEER_API void cglmMultiplyInv(float* a, float* b);
PEER_API void cglmInlineMultiplyInv(float* a, float* b);
// v := H(m).v
PEER_API void eigenMultiplyVector(float* v, const float* m);
PEER_API void glmMultiplyVector(float* v, const float* m);
PEER_API void cglmMultiplyVector(float* v, float* m);
PEER_API void cglmInlineMultiplyVector(float* v, float* m);
// m := rigid inverse of m
PEER_API void eigenInverse(float* m);
PEER_API void cglmInverse(float* m);
PEER_API void cglmInlineInverse(float* m);
// One malloc/free pair of n floats, the cost the vector transform adds.
PEER_API void mallocFreePair(unsigned long n);
// The matrix file with plain stdio calls.
PEER_API void stdioFileWrite(FILE* fpt, const float* m);
PEER_API void stdioFileRead(FILE* fpt, float* m);
// The same, lossless as printf makes it: "%15.9g " (nine digits).
PEER_API void stdioFileWriteNineDigits(FILE* fpt, const float* m);

#endif
