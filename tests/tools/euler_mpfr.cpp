// Checks matrix3DEulerSet against MPFR, entry for entry:
//   euler_mpfr random count seed [threads]
//       count random inputs over the 24 sequences: angles over |x| <= 360,
//       over the whole float range, tiny and denormal ones, near multiples
//       of 15 degrees, and second angles at and next to gimbal lock;
//   euler_mpfr grid [first last [threads]]
//       every triple of multiples of 15 degrees in [-180, 180] for every
//       sequence (triples first to last of the 24 * 25^3, all by default),
//       then the gimbal-lock triples: the second angle at +-90, 270
//       (Tait-Bryan) or 0, +-180 (proper Euler) and a float either side, the others
//       multiples of 7.5 degrees.
// Each of the nine entries must be the float nearest the exact entry of the
// product of the three rotations, bit for bit, zeros as +0 (the store's
// rule). MPFR takes the sines, cosines and the product at 300 bits, the
// error below 2^-290; where that leaves the rounding open (within 2^-290 of
// a point halfway between two floats), at 1200 bits, and if still open the
// input counts as undecided, a failure. Prints the mismatches (at most 20),
// how many entries each level of the library decided, and a summary;
// exits 1 on a mismatch.
#include <mpfr.h>

#include <atomic>
#include <chrono>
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
#include "rotation/euler_set.h"

namespace {

std::atomic<uint64_t> gInputs{0}, gMismatches{0}, gUndecided{0}, gEscalated{0};
std::atomic<uint64_t> gLevel[4];  // inputs whose highest level was 1, 2, 3
std::mutex gPrint;

const char* const kSequences[24] = {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX", "XYX", "XZX",
                                    "YXY", "YZY", "ZXZ", "ZYZ", "xyz", "xzy", "yxz", "yzx",
                                    "zxy", "zyx", "xyx", "xzx", "yxy", "yzy", "zxz", "zyz"};

// Sine and cosine of a float angle in degrees at prec bits: the angle reduced
// exactly modulo 360 in double, then times pi/180.
void mpfrSinCos(float degrees, mpfr_prec_t prec, mpfr_t s, mpfr_t c) {
  mpfr_t t, pi;
  mpfr_inits2(prec + 16, t, pi, static_cast<mpfr_ptr>(nullptr));
  mpfr_const_pi(pi, MPFR_RNDN);
  mpfr_set_d(t, std::fmod(static_cast<double>(degrees), 360.0), MPFR_RNDN);  // exact
  mpfr_mul(t, t, pi, MPFR_RNDN);
  mpfr_div_ui(t, t, 180, MPFR_RNDN);
  mpfr_sin_cos(s, c, t, MPFR_RNDN);
  mpfr_clears(t, pi, static_cast<mpfr_ptr>(nullptr));
}

// The block at prec bits: R[i][j] = R(row i, column j), the rotations in the
// order of the product (intrinsic: as written; extrinsic: reversed).
struct Block {
  mpfr_t r[3][3];
  explicit Block(mpfr_prec_t prec) {
    for (auto& row : r)
      for (auto& e : row) mpfr_init2(e, prec);
  }
  ~Block() {
    for (auto& row : r)
      for (auto& e : row) mpfr_clear(e);
  }
};

void mpfrBlock(const int axis[3], const float angle[3], mpfr_prec_t prec, Block* b) {
  mpfr_t s, c, u, v;
  mpfr_inits2(prec, s, c, u, v, static_cast<mpfr_ptr>(nullptr));
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) mpfr_set_ui(b->r[i][j], i == j ? 1 : 0, MPFR_RNDN);
  for (int k = 0; k < 3; k++) {  // r := r E_k; columns p and q mix
    mpfrSinCos(angle[k], prec, s, c);
    const int p = (axis[k] + 1) % 3, q = (axis[k] + 2) % 3;
    for (int i = 0; i < 3; i++) {
      mpfr_mul(u, b->r[i][p], c, MPFR_RNDN);
      mpfr_fma(u, b->r[i][q], s, u, MPFR_RNDN);  // rp c + rq s
      mpfr_mul(v, b->r[i][q], c, MPFR_RNDN);
      mpfr_fms(v, b->r[i][p], s, v, MPFR_RNDN);  // rp s - rq c
      mpfr_neg(v, v, MPFR_RNDN);
      mpfr_set(b->r[i][p], u, MPFR_RNDN);
      mpfr_set(b->r[i][q], v, MPFR_RNDN);
    }
  }
  mpfr_clears(s, c, u, v, static_cast<mpfr_ptr>(nullptr));
}

// The float nearest x, if every value within 2^bound of x rounds to it.
bool roundsClear(const mpfr_t x, long bound, float* out) {
  mpfr_t lo, hi;
  mpfr_inits2(mpfr_get_prec(x) + 8, lo, hi, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_ui_2exp(lo, 1, bound, MPFR_RNDN);
  mpfr_add(hi, x, lo, MPFR_RNDN);
  mpfr_sub(lo, x, lo, MPFR_RNDN);
  const float a = mpfr_get_flt(lo, MPFR_RNDN), b = mpfr_get_flt(hi, MPFR_RNDN);
  mpfr_clears(lo, hi, static_cast<mpfr_ptr>(nullptr));
  *out = a + 0.0f;  // the store's +0
  return a == b;
}

void report(const char* sequence, const float angle[3], int i, int j, float got, float want,
            const char* what) {
  if (gMismatches++ >= 20) return;
  std::lock_guard<std::mutex> lock(gPrint);
  std::printf("%s(%a, %a, %a) [%08" PRIx32 " %08" PRIx32 " %08" PRIx32 "] R(%d,%d): %a [%08" PRIx32
              "], %s %a [%08" PRIx32 "]\n",
              sequence, angle[0], angle[1], angle[2], floatBits(angle[0]), floatBits(angle[1]),
              floatBits(angle[2]), i, j, got, floatBits(got), what, want, floatBits(want));
}

void checkInput(int sequenceIndex, const float a[3]) {
  const char* sequence = kSequences[sequenceIndex];
  const bool extrinsic = sequence[0] >= 'x';
  int axis[3];
  for (int k = 0; k < 3; k++) axis[k] = sequence[k] - (extrinsic ? 'x' : 'X');
  gInputs++;
  Matrix3D m;
  matrix3DEulerSet(m, sequence, a[0], a[1], a[2], 1);
  Matrix3D internal;
  gLevel[m3dEulerSetBlock(internal, axis, extrinsic, a, 1)]++;
  // The product's order: the first rotation applies first.
  int order[3];
  float angle[3];
  for (int k = 0; k < 3; k++) {
    const int from = extrinsic ? 2 - k : k;
    order[k] = axis[from];
    angle[k] = a[from];
  }
  Block b(300);
  mpfrBlock(order, angle, 300, &b);
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      const float got = m[j][i];
      float want;
      if (!roundsClear(b.r[i][j], -290, &want)) {
        gEscalated++;
        Block wide(1200);
        mpfrBlock(order, angle, 1200, &wide);
        if (!roundsClear(wide.r[i][j], -1190, &want)) {
          gUndecided++;
          report(sequence, a, i, j, got, want, "undecided, near");
          continue;
        }
      }
      if (floatBits(got) != floatBits(want)) report(sequence, a, i, j, got, want, "want");
      if (floatBits(internal[j][i]) != floatBits(got)) {
        report(sequence, a, i, j, internal[j][i], got, "internal, stored");
      }
    }
  }
}

// splitmix64
uint64_t mix(uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Angle k (0, 1, 2) of a random input, from 64 random bits.
float randomAngle(uint64_t r, int k, bool proper) {
  const uint32_t low = static_cast<uint32_t>(r);
  const unsigned kind = static_cast<unsigned>(r >> 60);  // 0..15
  if (kind < 6) {                                        // |x| <= 360
    return static_cast<float>((static_cast<double>(low) * 0x1p-32 - 0.5) * 720.0);
  }
  if (kind < 8) {  // any finite float
    const uint32_t bits = low & ((low & 0x7f800000u) == 0x7f800000u ? 0xbfffffffu : 0xffffffffu);
    return floatFromBits(bits);
  }
  if (kind < 10) {  // tiny: below 2^-10, denormals among them
    const uint32_t e = (low >> 23) % 118;
    return floatFromBits((low & 0x807fffffu) | (e << 23));
  }
  const float ulps = static_cast<float>(static_cast<int>((r >> 40) & 7) - 3);
  if (kind < 13 || k != 1) {  // a multiple of 15 in [-720, 720], or a few floats off
    const float base = static_cast<float>(15 * (static_cast<int>(low % 97) - 48));
    if ((r >> 44) & 1) return base;
    return base == 0 ? ulps * 0x1p-149f : base + ulps * std::ldexp(1.0f, std::ilogb(base) - 23);
  }
  // gimbal lock: the second angle at +-90 (or 0, +-180), or a float either side
  const float locks[4] = {90, -90, 0, 180};
  const float lock = proper ? locks[2 + (low & 1)] * ((low & 2) ? -1.0f : 1.0f) : locks[low & 1];
  const int step = static_cast<int>((r >> 40) % 3) - 1;
  if (step == 0) return lock;
  return std::nextafter(lock, step > 0 ? INFINITY : -INFINITY);
}

void randomInput(uint64_t seed, uint64_t i, int* sequence, float a[3]) {
  const uint64_t r = mix(seed ^ mix(i));
  *sequence = static_cast<int>(r % 24);
  const bool proper = kSequences[*sequence][0] == kSequences[*sequence][2];
  for (int k = 0; k < 3; k++) a[k] = randomAngle(mix(r + static_cast<uint64_t>(k) + 1), k, proper);
}

// Grid input i: the 24 * 25^3 triples of multiples of 15, then per sequence
// 3 * 3 lock angles (or 3 * 3) times 49 * 49 multiples of 7.5 in [-180, 180].
constexpr uint64_t kTriples = 24ull * 25 * 25 * 25;
constexpr uint64_t kLockInputs = 24ull * 9 * 49 * 49;

void gridInput(uint64_t i, int* sequence, float a[3]) {
  if (i < kTriples) {
    *sequence = static_cast<int>(i / (25 * 25 * 25));
    const unsigned t = static_cast<unsigned>(i % (25 * 25 * 25));
    a[0] = static_cast<float>(15 * static_cast<int>(t / 625) - 180);
    a[1] = static_cast<float>(15 * static_cast<int>(t / 25 % 25) - 180);
    a[2] = static_cast<float>(15 * static_cast<int>(t % 25) - 180);
    return;
  }
  i -= kTriples;
  *sequence = static_cast<int>(i / (9 * 49 * 49));
  const unsigned t = static_cast<unsigned>(i % (9 * 49 * 49));
  const bool proper = kSequences[*sequence][0] == kSequences[*sequence][2];
  const float tait[3] = {90, -90, 270}, eul[3] = {0, 180, -180};
  const float lock = (proper ? eul : tait)[t / (3 * 49 * 49)];
  const int step = static_cast<int>(t / (49 * 49) % 3) - 1;
  a[1] = step == 0 ? lock : std::nextafter(lock, step > 0 ? INFINITY : -INFINITY);
  a[0] = 7.5f * static_cast<float>(static_cast<int>(t / 49 % 49) - 24);
  a[2] = 7.5f * static_cast<float>(static_cast<int>(t % 49) - 24);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!(mode == "random" && argc >= 4) && mode != "grid") {
    std::fprintf(stderr,
                 "usage: euler_mpfr random count seed [threads]\n"
                 "       euler_mpfr grid [first last [threads]]\n");
    return 2;
  }
  unsigned threads = std::thread::hardware_concurrency();
  if (threads == 0) threads = 1;
  uint64_t first = 0, last = kTriples + kLockInputs - 1, seed = 0;
  if (mode == "random") {
    const uint64_t count = std::strtoull(argv[2], nullptr, 10);
    if (count == 0) return 2;
    last = count - 1;
    seed = std::strtoull(argv[3], nullptr, 10);
    if (argc > 4) threads = static_cast<unsigned>(std::atoi(argv[4]));
  } else {
    if (argc > 3) {
      first = std::strtoull(argv[2], nullptr, 10);
      last = std::strtoull(argv[3], nullptr, 10);
      if (last >= kTriples + kLockInputs) last = kTriples + kLockInputs - 1;
    }
    if (argc > 4) threads = static_cast<unsigned>(std::atoi(argv[4]));
  }
  const auto start = std::chrono::steady_clock::now();
  std::atomic<uint64_t> next{first};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; t++) {
    pool.emplace_back([&] {
      for (uint64_t base; (base = next.fetch_add(4096)) <= last;) {
        for (uint64_t i = base; i < base + 4096 && i <= last; i++) {
          int sequence;
          float a[3];
          if (mode == "random") {
            randomInput(seed, i, &sequence, a);
          } else {
            gridInput(i, &sequence, a);
          }
          checkInput(sequence, a);
        }
      }
      mpfr_free_cache();  // the thread's constants (pi), or they leak
    });
  }
  for (auto& t : pool) t.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %" PRIu64 " inputs (%" PRIu64 " entries), %" PRIu64 " mismatches, %" PRIu64
              " undecided, %" PRIu64
              " entries at 1200 bits; inputs by highest level: uniform "
              "bound %" PRIu64 ", own bound %" PRIu64 ", wide %" PRIu64 "; %.1f s\n",
              mode.c_str(), gInputs.load(), 9 * gInputs.load(), gMismatches.load(),
              gUndecided.load(), gEscalated.load(), gLevel[1].load(), gLevel[2].load(),
              gLevel[3].load(), seconds);
  return gMismatches.load() == 0 ? 0 : 1;
}
