// Runs every operation over a fixed corpus and prints two digests of the
// result bits per operation: the raw bits, and the bits with every NaN
// counted as one NaN (0x7fc00000). Two builds for one instruction set (other
// flags, another compiler) must print the same lines; builds for other
// instruction sets the same second digest as x86-64, since each defines the
// payloads and signs of computed NaNs in its own way. .ci/run compares them.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Matrix3D.h"
#include "bits.h"
#include "reference.h"

namespace {

// FNV-1a, 64 bits.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void add(const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 1099511628211ull;
  }
};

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
      addBits(raw, floatBits(values[i]));
      addBits(nanCounted, std::isnan(values[i]) ? 0x7fc00000u : floatBits(values[i]));
    }
  }
  void add(const Matrix3D m) { add(&m[0][0], 16); }
  // Text of a matrix the corpus holds: no arithmetic, so the same bytes.
  void addText(const char* text, size_t n) {
    raw.add(text, n);
    nanCounted.add(text, n);
  }
};

void print(const char* name, const Digest& d) {
  std::printf("%-16s %016" PRIx64 " %016" PRIx64 "\n", name, d.raw.h, d.nanCounted.h);
}

}  // namespace

int main() {
  const int cases = 200000;
  HardFloats random(20261222);
  Digest multiply, multiplyInv, vector, inverse, rotation, translation, write, read, writeExact,
      readExact;
  floatVector v;
  floatVectorInit(&v, 4);
  char text[4096];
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

    Array a{2, {3, 3, 0, 0, 0}, &B[0][0]};
    matrix3DFromRotationMatrix(m, a);
    rotation.add(m);
    matrix3DTranslationSet(m, A[0][0], A[1][1], A[2][2], n % 3);
    translation.add(m);

    if (n % 20 == 0) {  // the text file is slower: a sample of the corpus
      std::rewind(stream);
      matrix3DFileWrite(stream, A);
      const long length = std::ftell(stream);
      std::rewind(stream);
      const size_t got = std::fread(text, 1, static_cast<size_t>(length), stream);
      write.addText(text, got);
      matrix3DFileRead(stream, m);
      read.add(m);
      // The lossless writer, over a longer file: the reader stops at its
      // fourth line's third number.
      std::rewind(stream);
      matrix3DFileWriteExact(stream, A);
      const long exactLength = std::ftell(stream);
      std::rewind(stream);
      const size_t exactGot = std::fread(text, 1, static_cast<size_t>(exactLength), stream);
      writeExact.addText(text, exactGot);
      matrix3DFileRead(stream, m);
      readExact.add(m);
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
  return 0;
}
