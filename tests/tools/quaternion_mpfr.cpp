// Checks matrix3DQuaternionSet against MPFR:
//   quaternion_mpfr count seed [threads]
// on count quaternions made from the seed, in turn: unit ones (half of
// them a few ulps longer or shorter), any length,
// random bit patterns of finite floats, components of very different
// exponents, small integers, near cancellations (ww + xx close to yy + zz, xy close to wz), the 24
// rotations of the cube and multiples of 15 degrees about the axes and
// diagonals, each with zeros put in any place and scaled by a power of two
// down to denormals and up to near FLT_MAX; and first a few fixed hard
// cases. Every entry must be the float
// nearest the exact value of its formula, bit for bit (+0 for a zero); an
// all-zero quaternion must be refused. Prints the mismatches (at most 20),
// how many quaternions the fast path left to the exact one, and a summary;
// exits 1 on a mismatch.
#include <mpfr.h>

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "Matrix3D.h"
#include "float_bits.h"
#include "rotation/quaternion_set.h"

namespace {

std::atomic<uint64_t> gMismatches{0}, gOpenEntries{0}, gNearUnit{0};
std::atomic<uint64_t> gOpen[8];  // quaternions with an entry left open, by kind
const char* const kKinds[8] = {"unit",           "any length", "bit patterns", "exponents",
                               "small integers", "cancelling", "cube",         "15 degrees"};
std::mutex gPrint;

uint64_t splitmix(uint64_t* state) {
  uint64_t z = (*state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

struct Random {
  uint64_t state;
  uint32_t bits() { return static_cast<uint32_t>(splitmix(&state) >> 32); }
  int below(int n) { return static_cast<int>(splitmix(&state) % static_cast<uint64_t>(n)); }
  float uniform() { return (static_cast<float>(bits() >> 8) * 0x1p-24f) * 2.0f - 1.0f; }
};

// The 24 rotations of the cube as quaternions: the identity, half turns
// about axes, quarter turns about axes, half turns about face diagonals,
// thirds of a turn about body diagonals.
void cubeRotation(int k, float q[4]) {
  const float h = 0.70710677f;  // sqrt(1/2) rounded
  static const signed char kSigns[8][3] = {{1, 1, 1},  {1, 1, -1},  {1, -1, 1},  {1, -1, -1},
                                           {-1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {-1, -1, -1}};
  for (int i = 0; i < 4; i++) q[i] = 0;
  if (k == 0) {
    q[0] = 1;
  } else if (k < 4) {
    q[k] = 1;
  } else if (k < 10) {  // quarter turns, both ways
    q[0] = h;
    q[1 + (k - 4) / 2] = (k % 2) ? -h : h;
  } else if (k < 16) {  // half turns about (1, +-1, 0) and the like
    const int a = (k - 10) / 2, b = (a + 1) % 3;
    q[1 + a] = h;
    q[1 + b] = (k % 2) ? -h : h;
  } else {  // thirds about the body diagonals
    q[0] = 0.5f;
    for (int i = 0; i < 3; i++) q[1 + i] = 0.5f * kSigns[k - 16][i];
  }
}

// Multiples of 15 degrees about the axes and the diagonals (w = cos(t/2)),
// rounded to float.
void fifteenDegrees(Random& r, float q[4]) {
  static const float kAxes[7][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0},
                                    {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
  const float* a = kAxes[r.below(7)];
  const double t = r.below(48) * 15.0 * 3.14159265358979323846 / 180.0;
  const double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  const double s = std::sin(t / 2) / length;
  q[0] = static_cast<float>(std::cos(t / 2));
  for (int i = 0; i < 3; i++) q[1 + i] = static_cast<float>(s * (r.bits() & 1 ? -a[i] : a[i]));
}

float finiteBits(Random& r) {
  for (;;) {
    const float f = floatFromBits(r.bits());
    if (std::isfinite(f)) return f;
  }
}

// Quaternion i of the seed.
void quaternion(uint64_t seed, uint64_t i, float q[4]) {
  Random r{seed * 0x2545f4914f6cdd1dull + i};
  switch (i % 8) {
    case 0: {  // unit, half of them then lengthened by up to 5 * 2^-23
      for (int c = 0; c < 4; c++) q[c] = r.uniform();
      const float n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
      for (int c = 0; c < 4; c++) q[c] = n > 0 ? q[c] / n : 1;
      if (r.bits() & 1) {
        // n then 1 + k 2^-22 or so: both sides of the 2^-20 where the
        // fast path stops taking 2 - n for 1 / n, and its largest error.
        const float scale = 1.0f + static_cast<float>(r.below(11) - 5) * 0x1p-23f;
        for (int c = 0; c < 4; c++) q[c] *= scale;
      }
      break;
    }
    case 1:  // any length
      for (int c = 0; c < 4; c++) q[c] = r.uniform() * std::ldexp(1.0f, r.below(40) - 20);
      break;
    case 2:
      for (int c = 0; c < 4; c++) q[c] = finiteBits(r);
      break;
    case 3:  // very different exponents
      for (int c = 0; c < 4; c++) q[c] = std::ldexp(r.uniform(), r.below(277) - 149);
      break;
    case 4:  // small integers: entries 0, +-1, +-0.5 and short fractions
      for (int c = 0; c < 4; c++) q[c] = static_cast<float>(r.below(17) - 8);
      break;
    case 5: {  // near cancellations: ww + xx near yy + zz, or xy near wz
      const float a = r.uniform(), b = r.uniform();
      const int ulps = r.below(5) - 2;
      q[0] = a, q[1] = b;
      q[2] = r.bits() & 1 ? -a : a, q[3] = r.bits() & 1 ? -b : b;
      if (r.bits() & 1) std::swap(q[2], q[3]);
      float& moved = q[r.below(4)];
      for (int u = 0; u < (ulps < 0 ? -ulps : ulps); u++)
        moved = std::nextafterf(moved, ulps < 0 ? -2.0f : 2.0f);
      if (r.bits() & 1) std::swap(q[0], q[1]), std::swap(q[2], q[3]);
      break;
    }
    case 6:
      cubeRotation(r.below(24), q);
      break;
    default:
      fifteenDegrees(r, q);
      break;
  }
  // Zeros of either sign in any place (a quarter of the cases), then a
  // power of two.
  if (r.below(4) == 0) {
    const int zeros = r.bits() & 15;
    for (int c = 0; c < 4; c++)
      if (zeros & (1 << c)) q[c] = r.bits() & 1 ? -0.0f : 0.0f;
  }
  if (i % 8 != 2 && i % 8 != 3 && r.below(3) == 0) {
    float largest = 0;
    for (int c = 0; c < 4; c++) largest = std::fmax(largest, std::fabs(q[c]));
    if (largest > 0) {
      int e;
      std::frexp(largest, &e);
      // Up to the largest binade, or down until the smallest is denormal.
      const int shift = r.bits() & 1 ? 128 - e - r.below(8) : -(r.below(150) + 100);
      for (int c = 0; c < 4; c++) q[c] = std::ldexp(q[c], shift);
    }
  }
}

// The exact sum of products a[k] * b[k] times scale, in e.
void exactSum(mpfr_t e, mpfr_t t, const float* a, const float* b, const int* sign, int count,
              long scale) {
  mpfr_set_zero(e, 1);
  for (int k = 0; k < count; k++) {
    mpfr_set_flt(t, a[k], MPFR_RNDN);
    mpfr_mul_d(t, t, b[k], MPFR_RNDN);  // 48 bits: exact
    if (sign[k] < 0) mpfr_neg(t, t, MPFR_RNDN);
    mpfr_add(e, e, t, MPFR_RNDN);  // exact at the precision of e
  }
  mpfr_mul_2si(e, e, scale, MPFR_RNDN);
}

struct Mpfr {
  mpfr_t num, den, term, q, odd;
  Mpfr() {
    // Products of floats span 2^-298 to 2^256 with 48-bit significands.
    mpfr_inits2(640, num, den, term, static_cast<mpfr_ptr>(nullptr));
    mpfr_init2(q, 64);
    mpfr_init2(odd, 65);
  }
  ~Mpfr() { mpfr_clears(num, den, term, q, odd, static_cast<mpfr_ptr>(nullptr)); }

  // num / den to float: rounded to 64 bits toward zero, then to odd with a
  // 65th bit when inexact, then to float: no double rounding.
  float quotient() {
    const int inexact = mpfr_div(q, num, den, MPFR_RNDZ);
    mpfr_set(odd, q, MPFR_RNDN);
    if (inexact != 0) {
      if (mpfr_sgn(odd) > 0)
        mpfr_nextabove(odd);
      else
        mpfr_nextbelow(odd);
    }
    return mpfr_get_flt(odd, MPFR_RNDN) + 0.0f;
  }
};

void report(const float q[4], const char* what, int k, float got, float want) {
  if (gMismatches++ >= 20) return;
  std::lock_guard<std::mutex> lock(gPrint);
  std::printf("(%a, %a, %a, %a) [%08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32
              "]: %s %d: %a [%08" PRIx32 "], want %a [%08" PRIx32 "]\n",
              q[0], q[1], q[2], q[3], floatBits(q[0]), floatBits(q[1]), floatBits(q[2]),
              floatBits(q[3]), what, k, got, floatBits(got), want, floatBits(want));
}

void check(Mpfr& m, const float q[4], int kind) {
  const float w = q[0], x = q[1], y = q[2], z = q[3];
  Matrix3D M;
  char message[256];
  const int status = matrix3DQuaternionSetChecked(M, w, x, y, z, 1, message, sizeof message);
  if (w == 0 && x == 0 && y == 0 && z == 0) {
    if (status != 1) report(q, "zero accepted, entry", 0, M[0][0], NAN);
    return;
  }
  if (status != 0) {
    report(q, "refused, entry", 0, NAN, 0);
    return;
  }
  double n;
  float fast[3][4];
  const unsigned open = m3dQuaternionFast(w, x, y, z, &n, fast);
  if (open != 0) {
    gOpen[kind]++;
    for (unsigned bits = open; bits != 0; bits &= bits - 1) gOpenEntries++;
  }
  static const int kPlus[4] = {1, 1, 1, 1};
  const float squares[4] = {w, x, y, z};
  exactSum(m.den, m.term, squares, squares, kPlus, 4, 0);
  if (std::fabs(1 - mpfr_get_d(m.den, MPFR_RNDN)) <= 0x1p-20) gNearUnit++;
  // Row i, column j: (a[0] b[0] +- a[1] b[1] ...) times scale.
  struct Formula {
    float a[4], b[4];
    int sign[4], count;
    long scale;
  };
  const Formula kFormulas[3][3] = {
      {{{w, x, y, z}, {w, x, y, z}, {1, 1, -1, -1}, 4, 0},
       {{x, w}, {y, z}, {1, -1}, 2, 1},
       {{x, w}, {z, y}, {1, 1}, 2, 1}},
      {{{x, w}, {y, z}, {1, 1}, 2, 1},
       {{w, y, x, z}, {w, y, x, z}, {1, 1, -1, -1}, 4, 0},
       {{y, w}, {z, x}, {1, -1}, 2, 1}},
      {{{x, w}, {z, y}, {1, -1}, 2, 1},
       {{y, w}, {z, x}, {1, 1}, 2, 1},
       {{w, z, x, y}, {w, z, x, y}, {1, 1, -1, -1}, 4, 0}},
  };
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      const Formula& f = kFormulas[i][j];
      exactSum(m.num, m.term, f.a, f.b, f.sign, f.count, f.scale);
      const float want = m.quotient(), got = M[j][i];
      if (floatBits(got) != floatBits(want))
        report(q, "entry (row, column)", 10 * i + j, got, want);
    }
  }
  for (int k = 0; k < 3; k++) {
    if (floatBits(M[k][3]) != 0 || floatBits(M[3][k]) != 0)
      report(q, "outside the block", k, M[k][3], 0);
  }
  if (floatBits(M[3][3]) != floatBits(1.0f)) report(q, "corner", 33, M[3][3], 1);
}

// Unit quaternions where rounding 1 / n and then the product, as this
// library once did, missed the nearest float by one.
const float kOnceMissed[][4] = {{-0x1.19934ep-1f, 0x1.2b5c6p-3f, 0x1.5611bp-3f, 0x1.460504p-1f},
                                {-0x1.ac3304p-2f, -0x1.c3e474p-2f, 0x1.987cd8p-2f, 0x1.eae54p-3f}};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: quaternion_mpfr count seed [threads]\n");
    return 2;
  }
  const uint64_t count = std::strtoull(argv[1], nullptr, 10);
  const uint64_t seed = std::strtoull(argv[2], nullptr, 10);
  unsigned threads = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 1;
  if (count == 0 || threads == 0) return 2;
  const auto start = std::chrono::steady_clock::now();
  {
    Mpfr m;
    for (const auto& q : kOnceMissed) check(m, q, 0);
  }
  std::atomic<uint64_t> next{0};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; t++) {
    pool.emplace_back([&] {
      Mpfr m;
      float q[4];
      for (uint64_t base; (base = next.fetch_add(4096)) < count;) {
        for (uint64_t i = base; i < base + 4096 && i < count; i++) {
          quaternion(seed, i, q);
          check(m, q, static_cast<int>(i % 8));
        }
      }
      mpfr_free_cache();
    });
  }
  for (auto& t : pool) t.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  uint64_t open = 0;
  for (int k = 0; k < 8; k++) open += gOpen[k].load();
  std::printf("quaternions: %" PRIu64 " checked, 9 entries each, %" PRIu64
              " mismatches; the exact path decided %" PRIu64 " entries of %" PRIu64
              " quaternions (%.3g%%); %" PRIu64 " within 2^-20 of unit length; %.1f s\n",
              count, gMismatches.load(), gOpenEntries.load(), open,
              100.0 * static_cast<double>(open) / static_cast<double>(count), gNearUnit.load(),
              seconds);
  for (int k = 0; k < 8; k++) {
    const uint64_t kind = count / 8 + (static_cast<uint64_t>(k) < count % 8 ? 1 : 0);
    std::printf(
        "  %-14s %.3g%% of %" PRIu64 " to the exact path\n", kKinds[k],
        kind == 0 ? 0.0 : 100.0 * static_cast<double>(gOpen[k].load()) / static_cast<double>(kind),
        kind);
  }
  return gMismatches.load() == 0 ? 0 : 1;
}
