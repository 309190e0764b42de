// Checks the library's sine, cosine and inverse functions against MPFR:
//   trig_exhaustive sincos [first_hex last_hex [threads]]
//       matrix3DSinCos and matrix3DSinCosRadians on every float bit pattern
//       from first to last (all 2^32 by default): four results each;
//   trig_exhaustive inverse [first_hex last_hex [threads]]
//       asin and acos, in degrees and radians, on the same patterns;
//   trig_exhaustive hard [threads]
//       sine and cosine on the hard cases: multiples of 15 degrees, floats
//       nearest multiples of pi/2 and the worst cases for the reduction,
//       powers of two up to FLT_MAX, denormals;
//   trig_exhaustive atan2 count seed [threads]
//       atan2 in degrees and radians on count random bit pairs and on hard
//       pairs (equal magnitudes, zeros, infinities, extreme ratios).
// Every result must be the float nearest the exact value, bit for bit
// (zeros with their sign), NaN where the exact value is none. A double
// from the C library (within a few units of 2^-53) decides most cases; MPFR
// decides those it leaves open and every zero. Prints the mismatches (at
// most 20), the largest error seen in ulps and a summary; exits 1 on a
// mismatch.
#include <mpfr.h>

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
#include "trig/inverse.h"

namespace {

std::atomic<uint64_t> gMismatches{0}, gChecked{0}, gByMpfr{0};
std::mutex gPrint;
double gMaxUlp = 0;  // under gPrint

enum Fn {
  kSinDeg,
  kCosDeg,
  kSinRad,
  kCosRad,
  kAsinDeg,
  kAcosDeg,
  kAsinRad,
  kAcosRad,
  kAtan2Deg,
  kAtan2Rad
};
const char* const kNames[] = {"sin degrees",   "cos degrees",  "sin radians",  "cos radians",
                              "asin degrees",  "acos degrees", "asin radians", "acos radians",
                              "atan2 degrees", "atan2 radians"};

// MPFR's function for each one-argument Fn, in Fn's order: in degrees, the
// one of a turn in 360 parts; in radians, the plain one.
struct MpfrFunction {
  int (*inDegrees)(mpfr_ptr, mpfr_srcptr, unsigned long, mpfr_rnd_t);
  int (*inRadians)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
};
const MpfrFunction kMpfr[] = {{mpfr_sinu, nullptr}, {mpfr_cosu, nullptr},  {nullptr, mpfr_sin},
                              {nullptr, mpfr_cos},  {mpfr_asinu, nullptr}, {mpfr_acosu, nullptr},
                              {nullptr, mpfr_asin}, {nullptr, mpfr_acos}};
static_assert(sizeof kMpfr / sizeof kMpfr[0] == kAtan2Deg, "one entry per one-argument Fn");

// The exact value rounded to float by MPFR (128 bits, then to float: no
// exact value lies within 2^-128 of a midpoint without being one).
float mpfrValue(Fn fn, float y, float x) {
  mpfr_t a, b, r;
  mpfr_inits2(128, a, b, r, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_flt(a, y, MPFR_RNDN);
  mpfr_set_flt(b, x, MPFR_RNDN);
  if (fn == kAtan2Deg)
    mpfr_atan2u(r, a, b, 360, MPFR_RNDN);
  else if (fn == kAtan2Rad)
    mpfr_atan2(r, a, b, MPFR_RNDN);
  else if (kMpfr[fn].inDegrees != nullptr)
    kMpfr[fn].inDegrees(r, a, 360, MPFR_RNDN);
  else
    kMpfr[fn].inRadians(r, a, MPFR_RNDN);
  const float f = mpfr_get_flt(r, MPFR_RNDN);
  mpfr_clears(a, b, r, static_cast<mpfr_ptr>(nullptr));
  return f;
}

// The size of an ulp of float at |v| (subnormal spacing below 2^-126).
double ulpAt(double v) {
  int e;
  std::frexp(v, &e);
  return std::ldexp(1.0, (e - 24 < -149) ? -149 : e - 24);
}

void report(Fn fn, float y, float x, bool twoArgs, float got, float want) {
  if (gMismatches++ >= 20) return;
  std::lock_guard<std::mutex> lock(gPrint);
  if (twoArgs) {
    std::printf(
        "%s(%a, %a) [%08" PRIx32 " %08" PRIx32 "]: %a [%08" PRIx32 "], want %a [%08" PRIx32 "]\n",
        kNames[fn], y, x, floatBits(y), floatBits(x), got, floatBits(got), want, floatBits(want));
  } else {
    std::printf("%s(%a) [%08" PRIx32 "]: %a [%08" PRIx32 "], want %a [%08" PRIx32 "]\n", kNames[fn],
                y, floatBits(y), got, floatBits(got), want, floatBits(want));
  }
}

// got against ref, a double within ref*2^-48 of the exact value (or NaN
// where the exact value is none); MPFR settles what ref cannot.
void check(Fn fn, float y, float x, bool twoArgs, float got, double ref, double* maxUlp) {
  gChecked++;
  if (std::isnan(ref)) {
    if (!std::isnan(got)) report(fn, y, x, twoArgs, got, NAN);
    return;
  }
  const double e = std::fabs(ref) * 0x1p-48;
  const float lo = static_cast<float>(ref - e), hi = static_cast<float>(ref + e);
  float want = lo;
  if (lo != hi || lo == 0.0f || got == 0.0f) {
    gByMpfr++;
    want = mpfrValue(fn, y, x);
  }
  if (floatBits(got) != floatBits(want)) report(fn, y, x, twoArgs, got, want);
  if (std::isfinite(got)) {
    const double err = std::fabs(static_cast<double>(got) - ref) / ulpAt(ref);
    if (err > *maxUlp) *maxUlp = err;
  }
}

// ref for degrees: the angle reduced exactly to k*90 + r, |r| <= 45, then
// r*pi/180 as a double-double.
void referenceSinCosDegrees(float v, double* s, double* c) {
  if (!std::isfinite(v)) {
    *s = *c = NAN;
    return;
  }
  const double xr = std::fmod(static_cast<double>(v), 360.0);
  const double k = std::nearbyint(xr / 90.0);
  const double r = xr - 90.0 * k;
  const double p1 = 0x1.1df46a2529d39p-6, p2 = 0x1.5c1d8becdd291p-62;  // pi/180
  const double h = r * p1, l = std::fma(r, p1, -h) + r * p2;
  const double sr = std::sin(h) + std::cos(h) * l, cr = std::cos(h) - std::sin(h) * l;
  const int q = static_cast<int>(k) & 3;
  const double sq[4] = {sr, cr, -sr, -cr}, cq[4] = {cr, -sr, -cr, sr};
  *s = sq[q];
  *c = cq[q];
}

// degrees = radians * 180/pi as a double-double, rounded.
double toDegrees(double radians) {
  const double k1 = 0x1.ca5dc1a63c1f8p+5, k2 = -0x1.1e7ab456405f9p-49;
  const double h = radians * k1;
  return h + (std::fma(radians, k1, -h) + radians * k2);
}

// The 24 floats nearest a multiple of pi/2 (x * 2/pi within 2^-29.9 to
// 2^-26.5 of an integer; found by a search over all floats with 2/pi to 512
// bits): where the reduction loses the most bits.
const uint32_t kReductionWorstCases[] = {
    0x6f79be45u, 0x50a3e87fu, 0x6ff9be45u, 0x5123e87fu, 0x437ce5f1u, 0x7079be45u,
    0x6a1976f1u, 0x53b146a6u, 0x65898498u, 0x51a3e87fu, 0x43fce5f1u, 0x77584625u,
    0x4c2332e9u, 0x4096cbe4u, 0x6c55da58u, 0x70f9be45u, 0x6a9976f1u, 0x5c07bcd0u,
    0x543146a6u, 0x66098498u, 0x5223e87fu, 0x474d246fu, 0x723fa09au, 0x447ce5f1u};

void checkSinCos(uint32_t bits, double* maxUlp) {
  const float v = floatFromBits(bits);
  float s, c;
  matrix3DSinCos(v, &s, &c);
  double rs, rc;
  referenceSinCosDegrees(v, &rs, &rc);
  check(kSinDeg, v, 0, false, s, rs, maxUlp);
  check(kCosDeg, v, 0, false, c, rc, maxUlp);
  matrix3DSinCosRadians(v, &s, &c);
  check(kSinRad, v, 0, false, s, std::sin(static_cast<double>(v)), maxUlp);
  check(kCosRad, v, 0, false, c, std::cos(static_cast<double>(v)), maxUlp);
}

void checkInverse(uint32_t bits, double* maxUlp) {
  const float v = floatFromBits(bits);
  const double as = std::asin(static_cast<double>(v)), ac = std::acos(static_cast<double>(v));
  check(kAsinDeg, v, 0, false, m3dAsinDegrees(v), toDegrees(as), maxUlp);
  check(kAcosDeg, v, 0, false, m3dAcosDegrees(v), toDegrees(ac), maxUlp);
  check(kAsinRad, v, 0, false, m3dAsinRadians(v), as, maxUlp);
  check(kAcosRad, v, 0, false, m3dAcosRadians(v), ac, maxUlp);
}

void checkAtan2(float y, float x, double* maxUlp) {
  const double a = std::atan2(static_cast<double>(y), static_cast<double>(x));
  check(kAtan2Deg, y, x, true, m3dAtan2Degrees(y, x), toDegrees(a), maxUlp);
  check(kAtan2Rad, y, x, true, m3dAtan2Radians(y, x), a, maxUlp);
}

void mergeMax(double maxUlp) {
  std::lock_guard<std::mutex> lock(gPrint);
  if (maxUlp > gMaxUlp) gMaxUlp = maxUlp;
}

// splitmix64
uint64_t mix(uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Pair i of the atan2 corpus: every eighth a hard pair, built from the
// random bits, the rest random bit patterns.
void atan2Pair(uint64_t seed, uint64_t i, float* y, float* x) {
  const uint64_t r = mix(seed ^ mix(i));
  const uint32_t a = static_cast<uint32_t>(r), b = static_cast<uint32_t>(r >> 32);
  *y = floatFromBits(a);
  *x = floatFromBits(b);
  if ((i & 7) != 0) return;
  const float special[] = {0.0f, -0.0f, INFINITY,  -INFINITY,
                           1.0f, -1.0f, 0x1p-149f, 0x1.fffffep127f};
  switch ((r >> 61) & 7) {
    case 0:
      *x = (b & 1) ? -std::fabs(*y) : std::fabs(*y);
      break;  // |y| = |x|
    case 1:
      *x = floatFromBits(floatBits(*y) + (b & 0xff) - 128);
      break;  // near |y| = |x|
    case 2:
      *x = special[b & 7];
      break;
    case 3:
      *y = special[b & 7];
      break;
    case 4:
      *y = floatFromBits((a & 0x807fffffu) | ((b & 0x1f) << 23));
      break;  // tiny over anything
    case 5:
      *x = floatFromBits((b & 0x807fffffu) | ((a & 0x1f) << 23));
      break;  // anything over tiny
    case 6:
      *y = std::ldexp(1.0f + static_cast<float>(a & 0xfff) * 0x1p-12f,
                      static_cast<int>(b % 60) - 30);
      *x = std::ldexp(1.0f + static_cast<float>(b & 0xfff) * 0x1p-12f,
                      static_cast<int>(a % 60) - 30);
      break;
    default:
      *y = special[a & 7];
      *x = special[b & 7];
      break;
  }
}

// The hard inputs of sine and cosine, both signs.
std::vector<float> hardCases() {
  std::vector<float> v;
  auto both = [&v](float f) {
    v.push_back(f);
    v.push_back(-f);
  };
  for (int k = 0; k <= (1 << 24) / 15; k++) both(static_cast<float>(15 * k));
  for (int e = 0; e < 104; e++) {  // multiples of 15 (and not) among the large integers
    for (int k = 1; k < 64; k++) both(std::ldexp(static_cast<float>(k), e + 18));
  }
  for (int k = 1; k <= (1 << 17); k++) {  // nearest k*pi/2, and their neighbours
    const float f = static_cast<float>(k * 1.5707963267948966);
    both(f);
    both(std::nextafter(f, 0.0f));
    both(std::nextafter(f, INFINITY));
  }
  for (int e = -149; e < 128; e++) {
    const float f = std::ldexp(1.0f, e);
    both(f);
    both(std::nextafter(f, 0.0f));
    both(std::nextafter(f, INFINITY));
  }
  for (uint32_t bits : kReductionWorstCases) both(floatFromBits(bits));
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode != "sincos" && mode != "inverse" && mode != "atan2" && mode != "hard") {
    std::fprintf(stderr,
                 "usage: trig_exhaustive sincos|inverse [first_hex last_hex [threads]]\n"
                 "       trig_exhaustive hard [threads]\n"
                 "       trig_exhaustive atan2 count seed [threads]\n");
    return 2;
  }
  unsigned threads = std::thread::hardware_concurrency();
  if (threads == 0) threads = 1;
  if (mode == "hard") {
    if (argc > 2) threads = static_cast<unsigned>(std::atoi(argv[2]));
    const std::vector<float> cases = hardCases();
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; t++) {
      pool.emplace_back([&] {
        double maxUlp = 0;
        for (size_t i; (i = next++) < cases.size();) checkSinCos(floatBits(cases[i]), &maxUlp);
        mergeMax(maxUlp);
        mpfr_free_cache();  // the thread's constants (pi), or they leak
      });
    }
    for (auto& t : pool) t.join();
    std::printf("hard: %" PRIu64 " results checked (%" PRIu64 " by MPFR), %" PRIu64
                " mismatches, largest error %.6f ulp\n",
                gChecked.load(), gByMpfr.load(), gMismatches.load(), gMaxUlp);
    return gMismatches.load() == 0 ? 0 : 1;
  }
  uint64_t first = 0, last = 0xffffffffull;
  if (argc > 3) {
    first = std::strtoull(argv[2], nullptr, mode == "atan2" ? 10 : 16);
    last = std::strtoull(argv[3], nullptr, mode == "atan2" ? 10 : 16);
  }
  if (argc > 4) threads = static_cast<unsigned>(std::atoi(argv[4]));
  if (mode == "atan2") {  // first: count, last: seed
    const uint64_t count = first, seed = last;
    first = 0;
    last = count == 0 ? 0 : count - 1;
    if (count == 0) return 2;
    std::atomic<uint64_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; t++) {
      pool.emplace_back([&] {
        double maxUlp = 0;
        for (uint64_t base; (base = next.fetch_add(65536)) < count;) {
          for (uint64_t i = base; i < base + 65536 && i < count; i++) {
            float y, x;
            atan2Pair(seed, i, &y, &x);
            checkAtan2(y, x, &maxUlp);
          }
        }
        mergeMax(maxUlp);
        mpfr_free_cache();  // the thread's constants (pi), or they leak
      });
    }
    for (auto& t : pool) t.join();
  } else {
    const bool sincos = mode == "sincos";
    std::atomic<uint64_t> next{first};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; t++) {
      pool.emplace_back([&] {
        double maxUlp = 0;
        for (uint64_t base; (base = next.fetch_add(65536)) <= last;) {
          for (uint64_t b = base; b < base + 65536 && b <= last; b++) {
            if (sincos) {
              checkSinCos(static_cast<uint32_t>(b), &maxUlp);
            } else {
              checkInverse(static_cast<uint32_t>(b), &maxUlp);
            }
          }
        }
        mergeMax(maxUlp);
        mpfr_free_cache();  // the thread's constants (pi), or they leak
      });
    }
    for (auto& t : pool) t.join();
  }
  std::printf("%s: %" PRIu64 " results checked (%" PRIu64 " by MPFR), %" PRIu64
              " mismatches, largest error %.6f ulp\n",
              mode.c_str(), gChecked.load(), gByMpfr.load(), gMismatches.load(), gMaxUlp);
  return gMismatches.load() == 0 ? 0 : 1;
}
