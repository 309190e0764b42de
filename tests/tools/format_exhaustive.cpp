// Checks matrix3DFileWrite against the C library's fprintf("%15.6f ") in
// the C locale for every float bit pattern (or a range of them):
//   format_exhaustive [exact] [first_hex last_hex [threads]]
// With "exact", matrix3DFileWriteExact instead: each field is "%15.6f " if
// that reads back (strtod, then to float) as the same float, else
// "%15.Nf " with the fewest decimals N that do (a NaN with a payload
// nan(0x...)); and matrix3DFileRead gives back every pattern (a signalling
// NaN quieted). Twelve patterns go into each written
// matrix. CTest runs slices of the
// range; the whole of it (MATRIX3D_TEST_EXHAUSTIVE, label "exhaustive")
// takes minutes on many cores. Prints the mismatches (at most 20) and a
// summary.
#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Matrix3D.h"
#include "float_bits.h"

namespace {

std::atomic<uint64_t> gMismatches{0};
std::atomic<uint64_t> gChecked{0};
std::mutex gPrint;
bool gExact = false;

// The twelve numbers in the order the file holds them: H(row, column),
// stored in m[column][row].
const int kColumn[12] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 3, 3, 3};
const int kRow[12] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 1, 2};

// The C library's "%15.*f " of value, and whether it reads back as value.
bool printedReadsBack(float value, int decimals, char* field, size_t size) {
  std::snprintf(field, size, "%15.*f ", decimals, static_cast<double>(value));
  return floatBits(static_cast<float>(std::strtod(field, nullptr))) == floatBits(value);
}

// What matrix3DFileWriteExact must write for value: for a NaN with a
// payload, [-]nan(0x...) with the payload at the top of a double's.
void exactField(float value, char* field, size_t size) {
  const uint32_t bits = floatBits(value), payload = bits & 0x3fffff;
  if (std::isnan(value) && (payload != 0 || (bits & 0x400000) == 0)) {
    char text[64];
    std::snprintf(text, sizeof text, "%snan(0x%" PRIx64 ")", (bits >> 31) != 0 ? "-" : "",
                  static_cast<uint64_t>(payload) << 29);
    std::snprintf(field, size, "%15s ", text);
    return;
  }
  if (std::isnan(value)) {
    std::snprintf(field, size, "%15s ", (bits >> 31) != 0 ? "-nan" : "nan");
    return;
  }
  if (printedReadsBack(value, 6, field, size)) return;
  // With fewer decimals than the first significant one, the value prints as
  // zero, which is not it: the search starts after the last such count
  // (found from the logarithm, then checked by printing).
  int decimals = 7;
  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude < 1e-7) {
    int zeros = static_cast<int>(std::floor(-std::log10(magnitude)));
    for (; zeros > 6; zeros--) {
      std::snprintf(field, size, "%.*f", zeros, magnitude);
      if (std::strtod(field, nullptr) == 0) break;
    }
    decimals = zeros + 1;
  }
  while (!printedReadsBack(value, decimals, field, size)) decimals++;
}

// Whether the matrix read back holds every pattern (a signalling NaN quieted).
bool readsBack(FILE* stream, const Matrix3D m) {
  Matrix3D back;
  matrix3DFileRead(stream, back);
  for (int i = 0; i < 12; i++) {
    const float a = back[kColumn[i]][kRow[i]], b = m[kColumn[i]][kRow[i]];
    if (floatBits(a) != (std::isnan(b) ? floatBits(b) | 0x400000u : floatBits(b))) return false;
  }
  return true;
}

void checkRange(uint64_t first, uint64_t last) {
  char buffer[2048];
#if defined(_WIN32)
  FILE* stream = std::tmpfile();  // no fmemopen: the bytes are read back below
#else
  FILE* stream = fmemopen(buffer, sizeof buffer, gExact ? "w+" : "w");
#endif
  if (stream == nullptr) {
    std::perror("stream for the writer");
    std::exit(2);
  }
  std::string expected;
  for (uint64_t base = first; base <= last; base += 12) {
    Matrix3D m;
    matrix3DInit(m);
    const int count = static_cast<int>(std::min<uint64_t>(12, last - base + 1));
    expected.clear();
    for (int i = 0; i < 12; i++) {
      const float value = floatFromBits(static_cast<uint32_t>(base + (i < count ? i : 0)));
      m[kColumn[i]][kRow[i]] = value;
      char field[256];
      if (gExact)
        exactField(value, field, sizeof field);
      else
        std::snprintf(field, sizeof field, "%15.6f ", static_cast<double>(value));
      expected += field;
      if (i == 2 || i == 5 || i == 8) expected += '\n';
    }
    std::fseek(stream, 0, SEEK_SET);
    if (gExact)
      matrix3DFileWriteExact(stream, m);
    else
      matrix3DFileWrite(stream, m);
    std::fflush(stream);
    const long written = std::ftell(stream);
#if defined(_WIN32)
    std::fseek(stream, 0, SEEK_SET);
    if (written < 0 || written > static_cast<long>(sizeof buffer) ||
        std::fread(buffer, 1, static_cast<size_t>(written), stream) !=
            static_cast<size_t>(written)) {
      std::perror("reading back");
      std::exit(2);
    }
#endif
    if (written != static_cast<long>(expected.size()) ||
        std::memcmp(buffer, expected.data(), expected.size()) != 0 ||
        (gExact && !readsBack(stream, m))) {
      if (gMismatches++ < 20) {
        std::lock_guard<std::mutex> lock(gPrint);
        std::printf("mismatch in patterns 0x%08" PRIx64 "..: wrote\n%.*s\nexpected\n%s\n", base,
                    static_cast<int>(written), buffer, expected.c_str());
      }
    }
    gChecked += static_cast<uint64_t>(count);
  }
  std::fclose(stream);
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t first = 0, last = 0xffffffffu;
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  if (argc >= 2 && std::strcmp(argv[1], "exact") == 0) {
    gExact = true;
    argc--, argv++;
  }
  if (argc >= 3) {
    first = std::strtoull(argv[1], nullptr, 16);
    last = std::strtoull(argv[2], nullptr, 16);
  }
  // Fewer threads where many crawl (wine's C runtime streams, 15 at once).
  if (argc == 4) threads = std::max(1u, static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)));
  const uint64_t total = last - first + 1;
  // Slices of a multiple of 12 patterns, so every matrix but the last is full.
  const uint64_t slice = ((total / threads) / 12 + 1) * 12;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)slice;
  checkRange(first, last);  // no threads without -pthread
#else
  std::vector<std::thread> workers;
  for (uint64_t start = first; start <= last; start += slice) {
    workers.emplace_back(checkRange, start, std::min(last, start + slice - 1));
  }
  for (auto& w : workers) w.join();
#endif
  std::printf("checked %" PRIu64 " float bit patterns: %" PRIu64 " mismatching matrices\n",
              gChecked.load(), gMismatches.load());
  return gMismatches.load() == 0 ? 0 : 1;
}
