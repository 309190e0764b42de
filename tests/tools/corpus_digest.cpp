// Runs every operation over a fixed corpus and prints two digests of the
// result bits per operation: the raw bits, and the bits with every NaN
// counted as one NaN (0x7fc00000). Two builds for one instruction set (other
// flags, another compiler) must print the same lines; builds for other
// instruction sets the same second digest as x86-64, since each defines the
// payloads and signs of computed NaNs in its own way. .ci/run compares them.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Matrix3D.h"
#include "bits.h"
#include "reference.h"
#include "trig/inverse.h"

namespace {

// FNV-1a, 64 bits.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void add(const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 1099511628211ull;
  }
};

// A float's bits, in a call of its own, and NaNs told from the bits. With
// the bits and std::isnan inlined into Digest::add, the emscripten
// -msimd128 build (LLVM 15) gave the quaternions' NaN-counted digest
// another value than every other build while their raw digest was the same
// (the library's objects were the same as in a build that agreed): a fault
// of that build of this program, not understood.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((noinline))
#endif
uint32_t
bitsOutOfLine(float f) {
  return floatBits(f);
}

struct Digest {
  Fnv raw, nanCounted;
  // Each float's bits as four bytes, least significant first on every
  // machine, big-endian ones included.
  static void addBits(Fnv& fnv, uint32_t bits) {
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
        static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    fnv.add(bytes, sizeof bytes);
  }
  void add(const float* values, size_t count) {
    for (size_t i = 0; i < count; i++) {
      const uint32_t bits = bitsOutOfLine(values[i]);
      addBits(raw, bits);
      addBits(nanCounted, (bits & 0x7fffffffu) > 0x7f800000u ? 0x7fc00000u : bits);
    }
  }
  void add(const Matrix3D m) { add(&m[0][0], 16); }
  // Doubles as eight bytes, least significant first; a NaN counted as
  // 0x7ff8000000000000.
  void add(const double* values, size_t count) {
    for (size_t i = 0; i < count; i++) {
      uint64_t bits;
      std::memcpy(&bits, &values[i], sizeof bits);
      const uint64_t counted =
          (bits & 0x7fffffffffffffffull) > 0x7ff0000000000000ull ? 0x7ff8000000000000ull : bits;
      addBits(raw, static_cast<uint32_t>(bits));
      addBits(raw, static_cast<uint32_t>(bits >> 32));
      addBits(nanCounted, static_cast<uint32_t>(counted));
      addBits(nanCounted, static_cast<uint32_t>(counted >> 32));
    }
  }
  // Text of a matrix the corpus holds: no arithmetic, so the same bytes.
  void addText(const char* text, size_t n) {
    raw.add(text, n);
    nanCounted.add(text, n);
  }
};

// x if finite and of magnitude at most bound, else 0: inputs the rotation
// functions take as valid (a zero or non-finite axis ends the process).
float within(float x, float bound) { return std::fabs(x) <= bound ? x : 0.0f; }

const char* const kSequences[24] = {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX", "XYX", "XZX",
                                    "YXY", "YZY", "ZXZ", "ZYZ", "xyz", "xzy", "yxz", "yzx",
                                    "zxy", "zyx", "xyx", "xzx", "yxy", "yzy", "zxz", "zyz"};

// Writes m with `writer` from the stream's start; adds the bytes to
// `written` and the matrix matrix3DFileRead gives back from them to `readBack`.
void writeAndRead(FILE* stream, void (*writer)(FILE*, Matrix3D), Matrix3D m, Digest& written,
                  Digest& readBack) {
  char text[4096];
  std::rewind(stream);
  writer(stream, m);
  const long length = std::ftell(stream);
  std::rewind(stream);
  const size_t wanted = std::min(static_cast<size_t>(length), sizeof text);
  written.addText(text, std::fread(text, 1, wanted, stream));
  Matrix3D back;
  matrix3DFileRead(stream, back);
  readBack.add(back);
}

// The inverse of m, or the line of its refusal.
void addInverseTransform(Digest& d, const Matrix3D m) {
  Matrix3D inverse;
  std::memcpy(inverse, m, sizeof inverse);
  char message[MATRIX3D_MESSAGE_SIZE];
  if (matrix3DInverseTransformChecked(inverse, message, sizeof message) != 0)
    d.addText(message, std::strlen(message));
  else
    d.add(inverse);
}

// Double points far from zero: count points of the far stream (each
// coordinate a within-1e4 float times 1024 plus any hard float: UTM-sized
// numbers, NaNs, infinities and offsets no float holds), mapped through F
// (A's block within 1e3, its translation within 1e6) from their origin;
// the hard floats as normals; the text of every finite number in and out.
// A refused call adds its line.
void addFarPoints(HardFloats& random, const Matrix3D A, size_t count, Digest& fromOrigin,
                  Digest& pointsOrigin, Digest& normals, Digest& doubleText) {
  const size_t kMax = 40;
  double in[3 * kMax], out[3 * kMax], origin[3];
  float normalsIn[3 * kMax], normalsOut[3 * kMax];
  for (size_t k = 0; k < 3 * count; k++) {
    const float f = random.next(), g = random.next();
    in[k] = static_cast<double>(within(f, 1e4f)) * 1024.0 + static_cast<double>(g);
    normalsIn[k] = g;
  }
  Matrix3D F;
  for (int c = 0; c < 4; c++)
    for (int r = 0; r < 3; r++) F[c][r] = within(A[c][r], c == 3 ? 1e6f : 1e3f);
  for (int c = 0; c < 4; c++) F[c][3] = c == 3 ? 1.0f : 0.0f;
  char message[MATRIX3D_MESSAGE_SIZE];
  matrix3DPointsOriginChecked(in, count, origin, nullptr, 0);
  pointsOrigin.add(origin, 3);
  const bool mapped = matrix3DMultiplyPointsFromOriginChecked(F, origin, in, out, count, message,
                                                              sizeof message) == 0;
  if (mapped)
    fromOrigin.add(out, 3 * count);
  else
    fromOrigin.addText(message, std::strlen(message));
  if (matrix3DMultiplyNormalsChecked(F, normalsIn, normalsOut, count, message, sizeof message) == 0)
    normals.add(normalsOut, 3 * count);
  else
    normals.addText(message, std::strlen(message));
  // Finite numbers only: a NaN's text has its sign, which a computed NaN
  // has from the instruction set.
  char text[MATRIX3D_DOUBLE_TEXT_SIZE];
  for (double x : origin) doubleText.addText(text, matrix3DDoubleText(text, x));
  for (size_t k = 0; k < 3 * count; k++) {
    if (std::isfinite(in[k])) doubleText.addText(text, matrix3DDoubleText(text, in[k]));
    if (mapped && std::isfinite(out[k])) doubleText.addText(text, matrix3DDoubleText(text, out[k]));
  }
}

void print(const char* name, const Digest& d) {
  std::printf("%-16s %016" PRIx64 " %016" PRIx64 "\n", name, d.raw.h, d.nanCounted.h);
}

}  // namespace

int main() {
  const int cases = 200000;
  HardFloats random(20261222);
  Digest multiply, multiplyInv, vector, inverse, rotation, translation, write, read, writeExact,
      readExact;
  // Angles: hard floats (a generator of their own, so that the matrices
  // above stay as they were), multiples of 15 and a sweep over +-730.
  HardFloats angles(20261226);
  Digest sinCos, sinCosRadians, inverseTrig, rotationSet, rotationSetRadians, quaternionSet,
      quaternionGet, eulerSet, eulerGet, interpolate, orthonormalize;
  // The array calls: every tenth case maps a few points, directions and
  // vectors through A (counts 0 to 39, so each kernel's blocks and its last
  // partial block), and composes the last few matrices with each other.
  Digest points, directions, vectors, many, each;
  // The inverse users get (matrix3DInverseTransform): of A (mostly refused:
  // NaNs, singular blocks), and in the rotations' sample of a rotation and
  // of a drifted one (the rigid and the general inverse of a good block).
  // A refused matrix adds its message's bytes.
  Digest inverseTransform;
  // Double points from an origin, the origin, normals and the text of
  // doubles: every tenth case, counts 0 to 39, a stream of their own.
  Digest fromOrigin, pointsOrigin, normals, doubleText;
  HardFloats farRandom(20270104);
  HardFloats arrayRandom(20261226);  // its own stream: the other lines stay as they were
  const size_t kArrayMax = 40;
  float arrayIn[4 * kArrayMax], arrayOut[4 * kArrayMax];
  Matrix3D recentA[kArrayMax], recentB[kArrayMax], products[kArrayMax];
  floatVector v;
  floatVectorInit(&v, 4);
  FILE* stream = std::tmpfile();
  if (stream == nullptr) return 2;
  for (int n = 0; n < cases; n++) {
    Matrix3D A, B, m;
    random.fill(A);
    random.fill(B);

    matrix3DCopy(m, A);
    matrix3DMultiply(m, B);
    multiply.add(m);
    matrix3DCopy(m, B);
    matrix3DMultiplyInv(A, m);
    multiplyInv.add(m);

    for (int i = 0; i < 4; i++) v.data[i] = random.next();
    matrix3DMultiplyVector(&v, A);
    vector.add(v.data, 4);

    matrix3DCopy(m, A);
    matrix3DInverse(m);
    inverse.add(m);
    addInverseTransform(inverseTransform, A);

    Array a{2, {3, 3, 0, 0, 0}, &B[0][0]};
    matrix3DFromRotationMatrix(m, a);
    rotation.add(m);
    matrix3DTranslationSet(m, A[0][0], A[1][1], A[2][2], n % 3);
    translation.add(m);

    const float angle[3] = {angles.next(), 15.0f * static_cast<float>(n - cases / 2),
                            0.00731f * static_cast<float>(n - cases / 2)};
    for (float x : angle) {
      float sc[2];
      matrix3DSinCos(x, &sc[0], &sc[1]);
      sinCos.add(sc, 2);
      matrix3DSinCosRadians(x, &sc[0], &sc[1]);
      sinCosRadians.add(sc, 2);
    }
    const float ratio = angle[2] * (1.0f / 730.0f);  // in [-1, 1]
    const float other = angles.next();
    const float inv[8] = {m3dAsinDegrees(ratio),
                          m3dAcosDegrees(ratio),
                          m3dAsinRadians(ratio),
                          m3dAcosRadians(ratio),
                          m3dAtan2Degrees(angle[0], other),
                          m3dAtan2Radians(angle[0], other),
                          m3dAtan2Degrees(ratio, angle[1]),
                          m3dAtan2Radians(other, ratio)};
    inverseTrig.add(inv, 8);

    if (n % 4 == 0) {  // the rotations: a sample of the corpus
      float q[4], euler[3];
      // The axis from A where it is a valid one, else a fixed one.
      float axis[3] = {within(A[1][0], 1e30f), within(A[1][1], 1e30f), within(A[1][2], 1e30f)};
      if (axis[0] == 0 && axis[1] == 0 && axis[2] == 0) axis[2] = -1.5f;
      matrix3DCopy(m, B);
      matrix3DRotationSet(m, axis[0], axis[1], axis[2], A[2][0], n % 3);
      rotationSet.add(m);
      matrix3DRotationSetRadians(m, axis[1], axis[2], axis[0], A[2][1], n % 3);
      rotationSetRadians.add(m);
      float w = within(B[0][0], 1e30f);
      if (w == 0 && within(B[0][1], 1e30f) == 0) w = 0.5f;
      matrix3DQuaternionSet(m, w, within(B[0][1], 1e30f), within(B[0][2], 1e30f),
                            within(B[0][3], 1e30f), n % 3);
      quaternionSet.add(m);
      matrix3DQuaternionGet(m, q);
      quaternionGet.add(q, 4);
      matrix3DQuaternionGet(A, q);  // any block: NaNs and all
      quaternionGet.add(q, 4);
      const char* sequence = kSequences[(n / 4) % 24];
      matrix3DEulerSet(m, sequence, A[2][2], (n / 4) % 5 == 0 ? 90.0f : A[2][3], A[3][0], n % 3);
      eulerSet.add(m);
      addInverseTransform(inverseTransform, m);
      matrix3DEulerGet(m, sequence, euler);
      eulerGet.add(euler, 3);
      matrix3DEulerGet(B, sequence, euler);
      eulerGet.add(euler, 3);
      matrix3DInterpolate(m, A, B, B[3][3]);
      interpolate.add(m);
      // A rotation perturbed by less than 2^-8 per entry: det stays positive.
      matrix3DEulerSet(m, sequence, within(A[3][1], 1e6f), within(A[3][2], 1e6f),
                       within(A[3][3], 1e6f), 1);
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) m[i][j] += within(B[i][j], 1.0f) * 0x1p-10f;
      addInverseTransform(inverseTransform, m);
      matrix3DOrthonormalize(m);
      orthonormalize.add(m);
    }

    matrix3DCopy(recentA[n % kArrayMax], A);
    matrix3DCopy(recentB[n % kArrayMax], B);
    if (n % 10 == 0) {
      const size_t count = static_cast<size_t>(n / 10) % kArrayMax;
      for (size_t i = 0; i < 4 * count; i++) arrayIn[i] = arrayRandom.next();
      matrix3DMultiplyPoints(A, arrayIn, arrayOut, count);
      points.add(arrayOut, 3 * count);
      matrix3DMultiplyDirections(A, arrayIn, arrayOut, count);
      directions.add(arrayOut, 3 * count);
      matrix3DMultiplyVectors(A, arrayIn, arrayIn, count);  // in place
      vectors.add(arrayIn, 4 * count);
      const size_t matrices = n < 400 ? 0 : count;
      matrix3DMultiplyMany(products, recentA, recentB, matrices);
      for (size_t i = 0; i < matrices; i++) many.add(products[i]);
      matrix3DMultiplyEach(products, B, recentA, matrices);
      for (size_t i = 0; i < matrices; i++) each.add(products[i]);
    }
    if (n % 10 == 0)
      addFarPoints(farRandom, A, static_cast<size_t>(n / 10) % kArrayMax, fromOrigin, pointsOrigin,
                   normals, doubleText);

    if (n % 20 == 0) {  // the text file is slower: a sample of the corpus
      writeAndRead(stream, matrix3DFileWrite, A, write, read);
      // The lossless writer, over a longer file: the reader stops at its
      // fourth line's third number.
      writeAndRead(stream, matrix3DFileWriteExact, A, writeExact, readExact);
    }
  }
  std::fclose(stream);
  floatVectorFree(&v);
  std::printf("%-16s %-16s %s\n", "operation", "raw", "every-NaN-as-one");
  print("multiply", multiply);
  print("multiplyInv", multiplyInv);
  print("multiplyVector", vector);
  print("inverse", inverse);
  print("fromRotation", rotation);
  print("translationSet", translation);
  print("fileWrite", write);
  print("fileRead", read);
  print("fileWriteExact", writeExact);
  print("fileReadExact", readExact);
  print("sinCos", sinCos);
  print("sinCosRadians", sinCosRadians);
  print("inverseTrig", inverseTrig);
  print("rotationSet", rotationSet);
  print("rotationSetRad", rotationSetRadians);
  print("quaternionSet", quaternionSet);
  print("quaternionGet", quaternionGet);
  print("eulerSet", eulerSet);
  print("eulerGet", eulerGet);
  print("interpolate", interpolate);
  print("orthonormalize", orthonormalize);
  print("multiplyPoints", points);
  print("multiplyDirs", directions);
  print("multiplyVectors", vectors);
  print("multiplyMany", many);
  print("multiplyEach", each);
  print("inverseTransform", inverseTransform);
  print("fromOrigin", fromOrigin);
  print("pointsOrigin", pointsOrigin);
  print("normals", normals);
  print("doubleText", doubleText);
  return 0;
}
