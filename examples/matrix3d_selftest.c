/*
 * matrix3d_selftest: runs every function of the library over a fixed corpus
 * and prints a digest of each one's result bits beside the value published
 * in docs/exactness.md#self-test (the same on every platform, NaNs counted
 * as one NaN: see docs/exactness.md#nan-payloads). Exit status 0 when every
 * digest matches, 1 otherwise.
 *
 * ISO C99 and the library alone, for platforms not built by the project's
 * CI (MSVC, macOS, consoles):
 *
 *   cc matrix3d_selftest.c $(pkg-config --cflags --libs matrix3d) -o matrix3d_selftest
 *
 * Link it without -ffast-math: GCC (and clang on Linux) then start the
 * program with denormals flushed to zero, and the digests rightly differ.
 *
 * `matrix3d selftest` runs the same check (built with
 * MATRIX3D_SELFTEST_NO_MAIN, it calls matrix3dSelfTest).
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "Matrix3D.h"

/* FNV-1a over 64 bits of each float's bits, least significant byte first. */
typedef struct {
  uint64_t h;
} Digest;

static void digestInit(Digest* d) { d->h = 14695981039346656037u; }

static void digestByte(Digest* d, unsigned char byte) { d->h = (d->h ^ byte) * 1099511628211u; }

static void digestFloat(Digest* d, float f) {
  uint32_t bits;
  int k;
  memcpy(&bits, &f, sizeof bits);
  /* Every NaN as one, by its bits (a comparison f != f is gone with -ffast-math). */
  if ((bits & 0x7f800000u) == 0x7f800000u && (bits & 0x007fffffu) != 0) bits = 0x7fc00000u;
  for (k = 0; k < 4; k++) digestByte(d, (unsigned char)(bits >> (8 * k)));
}

static void digestFloats(Digest* d, const float* values, int count) {
  int k;
  for (k = 0; k < count; k++) digestFloat(d, values[k]);
}

static void digestMatrix(Digest* d, Matrix3D m) { digestFloats(d, &m[0][0], 16); }

/* xorshift64*: the same numbers everywhere. */
static uint64_t gState = 20261226u;
static uint32_t nextBits(void) {
  gState ^= gState >> 12;
  gState ^= gState << 25;
  gState ^= gState >> 27;
  return (uint32_t)((gState * 2685821657736338717u) >> 32);
}

static float fromBits(uint32_t bits) {
  float f;
  memcpy(&f, &bits, sizeof f);
  return f;
}

/* A float of magnitude 2^-20 to 2^20, of either sign. */
static float ordinary(void) {
  const uint32_t r = nextBits();
  return fromBits((r & 0x807fffffu) | ((127u + (r >> 23) % 41u - 20u) << 23));
}

/* Mostly ordinary, one in eight a special value: zeros, infinities, NaN, a
 * subnormal, the largest float, quarter turns in degrees. */
static float hard(void) {
  static const uint32_t special[] = {0x00000000u, 0x80000000u, 0x3f800000u, 0xbf800000u,
                                     0x7f800000u, 0xff800000u, 0x7fc00000u, 0x00000123u,
                                     0x7f7fffffu, 0x42b40000u, 0x43340000u, 0xc3870000u,
                                     0x43b40000u, 0x7149f2cau, 0x3f000000u, 0x3fc90fdbu};
  const uint32_t r = nextBits();
  if (r % 8u == 0) return fromBits(special[(r >> 3) % 16u]);
  return ordinary();
}

/* A finite float in [-1, 1), multiples of 2^-12. */
static float unit(void) { return (float)((int)(nextBits() % 8192u) - 4096) / 4096.0f; }

static void hardMatrix(Matrix3D m) {
  int r, c;
  for (r = 0; r < 4; r++)
    for (c = 0; c < 4; c++) m[r][c] = hard();
}

/* A rotation with a translation, from the library's own functions. */
static void pose(Matrix3D m) {
  float ax = unit(), ay = unit(), az = unit();
  if (ax == 0 && ay == 0 && az == 0) az = 1;
  matrix3DRotationSet(m, ax, ay, az, 360.0f * unit(), 1);
  {
    /* One draw after another: the order of a call's arguments is the compiler's. */
    const float x = ordinary(), y = ordinary(), z = ordinary();
    matrix3DTranslationSet(m, x, y, z, 0);
  }
}

static const char* const kSequences[24] = {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX", "XYX", "XZX",
                                           "YXY", "YZY", "ZXZ", "ZYZ", "xyz", "xzy", "yxz", "yzx",
                                           "zxy", "zyx", "xyx", "xzx", "yxy", "yzy", "zxz", "zyz"};

enum {
  kInit,
  kCopy,
  kTranslationSet,
  kMultiply,
  kMultiplyInv,
  kMultiplyVector,
  kInverse,
  kFromRotationMatrix,
  kFileFormat,
  kFileWrite,
  kFileRead,
  kSinCos,
  kSinCosRadians,
  kRotationSet,
  kRotationSetRadians,
  kQuaternionSet,
  kQuaternionGet,
  kEulerSet,
  kEulerGet,
  kInterpolate,
  kOrthonormalize,
  kMultiplyPoints,
  kMultiplyDirections,
  kMultiplyVectors,
  kMultiplyMany,
  kMultiplyEach,
  kFunctions
};

static const struct {
  const char* name;
  const char* published; /* docs/exactness.md's value */
} kPublished[kFunctions] = {
    {"matrix3DInit", "6005034e195c8925"},
    {"matrix3DCopy", "546d8caf983dca4a"},
    {"matrix3DTranslationSet", "5db2a63599e4f0e3"},
    {"matrix3DMultiply", "fd7d7871e0a3ffc2"},
    {"matrix3DMultiplyInv", "c383a18828303f25"},
    {"matrix3DMultiplyVector", "5db46d83e4dea4df"},
    {"matrix3DInverse", "40f88c9111108951"},
    {"matrix3DFromRotationMatrix", "1beb60a4a68774fb"},
    {"matrix3DFileFormat", "46cb5664a9ac0b01"},
    {"matrix3DFileWrite", "bd85e92f2216319b"},
    {"matrix3DFileRead", "a6bc71236b4c97c4"},
    {"matrix3DSinCos", "972b0d1a72565622"},
    {"matrix3DSinCosRadians", "0854ee10473e5b14"},
    {"matrix3DRotationSet", "717044d8423d18b8"},
    {"matrix3DRotationSetRadians", "83ee745b1f4830ca"},
    {"matrix3DQuaternionSet", "8fdac9036a38c2d5"},
    {"matrix3DQuaternionGet", "6f83eb3aef27c7a9"},
    {"matrix3DEulerSet", "338b596d09070f40"},
    {"matrix3DEulerGet", "2bbb71b9182acd60"},
    {"matrix3DInterpolate", "f1fba1d5fe24b55c"},
    {"matrix3DOrthonormalize", "ddd85d9dc9844188"},
    {"matrix3DMultiplyPoints", "f0e3234eed67b693"},
    {"matrix3DMultiplyDirections", "f490e09d243b1f96"},
    {"matrix3DMultiplyVectors", "0450e674d1ae10a8"},
    {"matrix3DMultiplyMany", "317ef1952fe52208"},
    {"matrix3DMultiplyEach", "67f5b40679481537"},
};

enum { kCases = 2000, kArrayMax = 17 };

/* The bytes of fp from its start into d; fp is left at its end. */
static void digestStream(Digest* d, FILE* fp) {
  int c;
  rewind(fp);
  while ((c = getc(fp)) != EOF) digestByte(d, (unsigned char)c);
}

/* Fills d[f] for every function; file functions only with a temporary file
 * (returns 0 without one). */
static int runCorpus(Digest d[kFunctions]) {
  FILE* fp = tmpfile();
  floatVector v;
  int n, f;
  static float arrayIn[4 * kArrayMax], arrayOut[4 * kArrayMax];
  static Matrix3D recent[kArrayMax], products[kArrayMax];
  for (f = 0; f < kFunctions; f++) digestInit(&d[f]);
  floatVectorInit(&v, 4);
  for (n = 0; n < kCases; n++) {
    Matrix3D a, b, m, out;
    float s, c, q[4], angles[3];
    const char* sequence = kSequences[n % 24];
    Array rotation;
    int k;
    hardMatrix(a);
    hardMatrix(b);

    matrix3DCopy(m, b);
    matrix3DInit(m);
    digestMatrix(&d[kInit], m);
    matrix3DCopy(m, a);
    digestMatrix(&d[kCopy], m);
    matrix3DTranslationSet(m, b[0][0], b[1][1], b[2][2], n % 3);
    digestMatrix(&d[kTranslationSet], m);
    matrix3DCopy(m, a);
    matrix3DMultiply(m, b);
    digestMatrix(&d[kMultiply], m);
    matrix3DCopy(m, a);
    matrix3DMultiplyInv(b, m); /* the other order: b after a */
    digestMatrix(&d[kMultiplyInv], m);
    for (k = 0; k < 4; k++) v.data[k] = hard();
    matrix3DMultiplyVector(&v, a);
    digestFloats(&d[kMultiplyVector], v.data, 4);
    matrix3DCopy(m, a);
    matrix3DInverse(m);
    digestMatrix(&d[kInverse], m);
    rotation.dim = 2;
    rotation.n[0] = 3 + n % 2;
    rotation.n[1] = 3;
    rotation.n[2] = rotation.n[3] = rotation.n[4] = 0;
    rotation.A = &b[0][0];
    matrix3DFromRotationMatrix(m, rotation);
    digestMatrix(&d[kFromRotationMatrix], m);
    /* The array calls: counts 0 to 16 over every tenth case. */
    matrix3DCopy(recent[n % kArrayMax], b);
    if (n % 10 == 0) {
      const size_t count = (size_t)(n / 10) % kArrayMax;
      const size_t matrices = n < 10 * kArrayMax ? 0 : count;
      size_t i;
      for (i = 0; i < 4 * count; i++) arrayIn[i] = hard();
      matrix3DMultiplyPoints(a, arrayIn, arrayOut, count);
      digestFloats(&d[kMultiplyPoints], arrayOut, (int)(3 * count));
      matrix3DMultiplyDirections(a, arrayIn, arrayOut, count);
      digestFloats(&d[kMultiplyDirections], arrayOut, (int)(3 * count));
      matrix3DMultiplyVectors(a, arrayIn, arrayIn, count); /* in place */
      digestFloats(&d[kMultiplyVectors], arrayIn, (int)(4 * count));
      matrix3DMultiplyMany(products, recent, recent + (kArrayMax - matrices), matrices);
      for (i = 0; i < matrices; i++) digestMatrix(&d[kMultiplyMany], products[i]);
      matrix3DMultiplyEach(products, a, recent, matrices);
      for (i = 0; i < matrices; i++) digestMatrix(&d[kMultiplyEach], products[i]);
    }

    if (fp != NULL && n % 10 == 0) {
      matrix3DFileWrite(fp, a);
      digestStream(&d[kFileWrite], fp);
      matrix3DFileRead(fp, m);
      digestMatrix(&d[kFileRead], m);
    }

    for (k = 0; k < 8; k++) {
      const float x = k < 4 ? hard() : 15.0f * (float)((int)(nextBits() % 97u) - 48);
      matrix3DSinCos(x, &s, &c);
      digestFloat(&d[kSinCos], s);
      digestFloat(&d[kSinCos], c);
      matrix3DSinCosRadians(k < 4 ? hard() : unit() * 8.0f, &s, &c);
      digestFloat(&d[kSinCosRadians], s);
      digestFloat(&d[kSinCosRadians], c);
    }

    matrix3DCopy(m, a);
    {
      float ax = ordinary(), ay = unit(), az = n % 5 == 0 ? 0.0f : ordinary();
      matrix3DRotationSet(m, ax, ay, az, hard(), n % 2);
      digestMatrix(&d[kRotationSet], m);
      matrix3DRotationSetRadians(m, az + 1.0f, ax, ay, hard(), n % 2);
      digestMatrix(&d[kRotationSetRadians], m);
    }
    {
      const float w = ordinary(), x = unit(), y = n % 3 == 0 ? 0.0f : ordinary(), z = unit();
      matrix3DQuaternionSet(m, w, x, y, z, n % 2);
    }
    digestMatrix(&d[kQuaternionSet], m);
    matrix3DQuaternionGet(m, q);
    digestFloats(&d[kQuaternionGet], q, 4);
    matrix3DQuaternionGet(a, q); /* any block, NaNs included */
    digestFloats(&d[kQuaternionGet], q, 4);
    {
      const float a1 = hard(), a2 = n % 7 == 0 ? 90.0f : hard(), a3 = hard();
      matrix3DEulerSet(m, sequence, a1, a2, a3, n % 2);
    }
    digestMatrix(&d[kEulerSet], m);
    matrix3DEulerGet(m, sequence, angles);
    digestFloats(&d[kEulerGet], angles, 3);
    pose(m);
    matrix3DEulerGet(m, sequence, angles);
    digestFloats(&d[kEulerGet], angles, 3);

    pose(m);
    pose(out);
    matrix3DInterpolate(out, m, out, n % 4 == 0 ? (float)(n % 8 / 4) : 2.0f * unit());
    digestMatrix(&d[kInterpolate], out);
    pose(m);
    for (k = 0; k < 9; k++) m[k / 3][k % 3] += unit() * (1.0f / 64.0f);
    matrix3DOrthonormalize(m);
    digestMatrix(&d[kOrthonormalize], m);
  }
  if (fp != NULL) {
    matrix3DFileFormat(fp);
    digestStream(&d[kFileFormat], fp);
    fclose(fp);
  }
  floatVectorFree(&v);
  return fp != NULL;
}

/* Prints one line per function and a verdict; returns how many differ. */
int matrix3dSelfTest(FILE* out) {
  Digest d[kFunctions];
  char text[17];
  int f, differing = 0;
  const int files = runCorpus(d);
  for (f = 0; f < kFunctions; f++) {
    const int isFile = f == kFileFormat || f == kFileWrite || f == kFileRead;
    snprintf(text, sizeof text, "%08lx%08lx", (unsigned long)(d[f].h >> 32),
             (unsigned long)(d[f].h & 0xffffffffu));
    if (isFile && !files) {
      fprintf(out, "%-27s skipped (no temporary file)\n", kPublished[f].name);
    } else if (strcmp(text, kPublished[f].published) == 0) {
      fprintf(out, "%-27s %s ok\n", kPublished[f].name, text);
    } else {
      fprintf(out, "%-27s %s DIFFERS: published %s\n", kPublished[f].name, text,
              kPublished[f].published);
      differing++;
    }
  }
  if (differing == 0)
    fprintf(out, "selftest: every digest is the published one (Matrix3D %s)\n",
            MATRIX3D_VERSION_STRING);
  else
    fprintf(out, "selftest: %d of %d digests differ from the published ones\n", differing,
            kFunctions);
  return differing;
}

#ifndef MATRIX3D_SELFTEST_NO_MAIN
int main(void) { return matrix3dSelfTest(stdout) == 0 ? 0 : 1; }
#endif
