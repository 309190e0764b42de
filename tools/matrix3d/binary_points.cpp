// Points as packed float32 x y z (12 bytes a point, no header, no padding),
// little-endian on every machine: the form numpy's tofile writes on x86 and
// ARM. Read in the blocks the input gives, mapped in place by the library's
// array call, written as float32 or as text lines (points.cpp).
#include <cstdint>
#include <cstring>

#include "line_input.h"
#include "tool.h"

namespace {

const size_t kPointBytes = 3 * sizeof(float);
const size_t kBlockPoints = 43690;  // 512 KiB: large reads, still in a core's cache

bool bigEndian() {
  const uint32_t one = 1;
  unsigned char first;
  std::memcpy(&first, &one, 1);
  return first == 0;
}

// Little-endian bytes to floats and back, in place: nothing on little-endian
// machines, a byte swap of each float on big-endian ones (s390x).
void swapIfBigEndian(float* f, size_t n) {
  if (!bigEndian()) return;
  for (size_t i = 0; i < n; i++) {
    uint32_t u;
    std::memcpy(&u, &f[i], sizeof u);
    u = (u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24);
    std::memcpy(&f[i], &u, sizeof u);
  }
}

float gImages[3 * kBlockPoints];

}  // namespace

bool writeF32Points(const float* xyz, size_t count) {
  if (!bigEndian()) return writeOut(reinterpret_cast<const char*>(xyz), count * kPointBytes);
  for (size_t done = 0; done < count;) {
    const size_t n = count - done < kBlockPoints ? count - done : kBlockPoints;
    std::memcpy(gImages, xyz + 3 * done, n * kPointBytes);
    swapIfBigEndian(gImages, 3 * n);
    if (!writeOut(reinterpret_cast<const char*>(gImages), n * kPointBytes)) return false;
    done += n;
  }
  return true;
}

bool applyToF32Points(LineInput& in, Matrix3D m, bool f32Output) {
  // Read straight into the block: whole points, then up to 11 bytes of the
  // next one, which the next read completes.
  static float block[3 * kBlockPoints + 3];
  char* const bytes = reinterpret_cast<char*>(block);
  const size_t capacity = sizeof block;
  size_t held = 0;
  unsigned long long offset = 0;  // of block[0] in the input
  for (;;) {
    const size_t got = in.readBytes(bytes + held, capacity - held);
    if (got == 0) break;
    held += got;
    const size_t points = held / kPointBytes;
    swapIfBigEndian(block, 3 * points);
    if (!mapInPlace(in, m, block, points)) return false;
    in.countPoints(points);
    // Written before the next read waits for more input.
    const bool ok = f32Output ? writeF32Points(block, points) && flushOut()
                              : writeTextPoints(block, points) && flushTextPoints() && flushOut();
    if (!ok) return false;
    const size_t mapped = points * kPointBytes;
    std::memmove(bytes, bytes + mapped, held - mapped);
    held -= mapped;
    offset += mapped;
  }
  if (in.failed()) {
    fail(kExitFailure, "%s: byte %llu: cannot read: %s", in.name().c_str(), offset + held,
         in.failure().c_str());
    return false;
  }
  if (held > 0) {
    // %u, not %zu: mingw's printf checks know no z.
    fail(kExitFailure, "%s: byte %llu: a partial point at the end (%u of its 12 bytes)",
         in.name().c_str(), offset, static_cast<unsigned>(held));
    return false;
  }
  return true;
}
