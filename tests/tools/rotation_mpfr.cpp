// Checks matrix3DRotationSet and matrix3DRotationSetRadians against MPFR:
//   rotation_mpfr RotationSet|RotationSetRadians count seed [threads]
//       count inputs from the seed: angles over the whole float range, in
//       one turn, near multiples of 15 degrees (pi/12), tiny, integers,
//       inf and NaN; axes random, along and near the coordinate axes and
//       the diagonals (1,1,0) and (1,1,1), of small integers, with
//       denormal, tiny and huge components;
//   rotation_mpfr hard [threads]
//       every multiple of 15 degrees in [-720, 720] (and the floats nearest
//       the multiples of pi/12 in radians, with their neighbours) about the
//       13 coordinate, face-diagonal and body-diagonal axes, at scales from
//       denormal to huge.
// Every entry must be the float nearest R = c I + s [u]x + (1 - c) u u^T
// with u = a/|a| and the exact angle, bit for bit (+0 for a zero, the quiet
// NaN 0x7fc00000 for an inf or NaN angle). MPFR evaluates at 320 bits
// (absolute error below 2^-300) and decides the rounding when the interval
// of 2^-280 about its value holds no midpoint, else again at 1100 bits
// (2^-1060); a value that close to a midpoint is the midpoint, a tie.
// Prints the mismatches (at most 20) and a summary, with how often the
// library's fast path left an entry to its wide path; exits 1 on a mismatch.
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
#include "rotation/axis_angle.h"

namespace {

// pi to double precision (M_PI is not ISO C++, and mingw lacks it).
constexpr double kPi = 3.14159265358979323846;

std::atomic<uint64_t> gInputs{0}, gMismatches{0}, gSlow{0}, gTies{0}, gMpfrAgain{0};
std::mutex gPrint;

struct Input {
  float angle, x, y, z;
};

uint64_t splitmix(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15u);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next() { return splitmix(state_); }
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }
  double uniform() { return static_cast<double>(next() >> 11) * 0x1p-53; }  // [0, 1)
  float finiteBits() {
    for (;;) {
      const float f = floatFromBits(static_cast<uint32_t>(next()));
      if (std::isfinite(f)) return f;
    }
  }
  float sign() { return (next() & 1) ? -1.0f : 1.0f; }
  // f moved by up to k floats either way.
  float nudge(float f, int k) {
    const int steps = static_cast<int>(below(2 * k + 1)) - k;
    for (int i = 0; i < steps; i++) f = std::nextafter(f, INFINITY);
    for (int i = 0; i > steps; i--) f = std::nextafter(f, -INFINITY);
    return f;
  }

 private:
  uint64_t state_;
};

float angleOf(Random& random, bool degrees) {
  const double turn = degrees ? 360.0 : 2 * kPi;
  switch (random.below(8)) {
    case 0:
    case 1:
      return random.finiteBits();
    case 2:
    case 3:
      return static_cast<float>((2 * random.uniform() - 1) * turn);
    case 4: {  // near a multiple of 15 degrees or pi/12
      const int k = static_cast<int>(random.below(193)) - 96;
      const float exact = static_cast<float>(k * (degrees ? 15.0 : kPi / 12));
      return random.nudge(exact, 3);
    }
    case 5:  // tiny, denormal too
      return random.sign() * floatFromBits((random.next() & 0x7fffffu) | (random.below(110) << 23));
    case 6:  // integers and large values
      return random.below(2) ? random.sign() * static_cast<float>(random.below(1u << 25))
                             : random.sign() * floatFromBits((random.next() & 0x7fffffu) |
                                                             ((150 + random.below(104)) << 23));
    default: {  // any pattern: inf and NaN too
      const uint32_t bits = static_cast<uint32_t>(random.next());
      return floatFromBits(random.below(4) == 0 ? (bits | 0x7f800000u) : bits);
    }
  }
}

void axisOf(Random& random, float a[3]) {
  const float kDiagonals[2][3] = {{1, 1, 0}, {1, 1, 1}};
  switch (random.below(8)) {
    case 0:
    case 1:
      for (int i = 0; i < 3; i++) a[i] = static_cast<float>(2 * random.uniform() - 1);
      break;
    case 2: {  // a coordinate axis, the others 0 or tiny
      const uint32_t k = random.below(3);
      for (int i = 0; i < 3; i++) {
        a[i] = random.below(2) ? 0.0f
                               : random.sign() * floatFromBits((random.next() & 0x7fffffu) |
                                                               (random.below(120) << 23));
      }
      a[k] = random.sign() * random.nudge(1.0f, 2);
      break;
    }
    case 3: {  // a diagonal, each component a few floats off
      const float* d = kDiagonals[random.below(2)];
      const uint32_t rotate = random.below(3);
      for (int i = 0; i < 3; i++) {
        const float v = d[(i + rotate) % 3];
        a[i] = v == 0 ? 0.0f : random.sign() * random.nudge(v, 2);
      }
      break;
    }
    case 4:
      for (int i = 0; i < 3; i++) a[i] = random.finiteBits();
      break;
    case 5: {  // a random direction at any scale, denormal to huge
      const double scale = std::ldexp(1.0, static_cast<int>(random.below(277)) - 149);
      for (int i = 0; i < 3; i++) a[i] = static_cast<float>((2 * random.uniform() - 1) * scale);
      break;
    }
    case 6:
      for (int i = 0; i < 3; i++) a[i] = static_cast<float>(static_cast<int>(random.below(7)) - 3);
      break;
    default: {  // one huge component, the others tiny
      const uint32_t k = random.below(3);
      for (int i = 0; i < 3; i++) {
        a[i] =
            random.sign() * floatFromBits((random.next() & 0x7fffffu) | (random.below(30) << 23));
      }
      a[k] = random.sign() *
             floatFromBits((random.next() & 0x7fffffu) | ((224 + random.below(30)) << 23));
      break;
    }
  }
}

// R(i, j) rounded to float, from MPFR at prec bits: whether the interval of
// 2^-(prec - 40) about the value holds no midpoint, and the float.
bool mpfrBlock(const Input& in, bool degrees, mpfr_prec_t prec, float out[3][3]) {
  mpfr_t s, c, v, u[3], n, t, e, lo, hi;
  mpfr_inits2(prec, s, c, v, u[0], u[1], u[2], n, t, e, lo, hi, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_flt(t, in.angle, MPFR_RNDN);
  if (degrees) {
    mpfr_sinu(s, t, 360, MPFR_RNDN);
    mpfr_cosu(c, t, 360, MPFR_RNDN);
  } else {
    mpfr_sin(s, t, MPFR_RNDN);
    mpfr_cos(c, t, MPFR_RNDN);
  }
  mpfr_ui_sub(v, 1, c, MPFR_RNDN);
  const float a[3] = {in.x, in.y, in.z};
  mpfr_set_ui(n, 0, MPFR_RNDN);
  for (int i = 0; i < 3; i++) {
    mpfr_set_flt(t, a[i], MPFR_RNDN);
    mpfr_sqr(t, t, MPFR_RNDN);
    mpfr_add(n, n, t, MPFR_RNDN);
  }
  mpfr_sqrt(n, n, MPFR_RNDN);
  for (int i = 0; i < 3; i++) {
    mpfr_set_flt(t, a[i], MPFR_RNDN);
    mpfr_div(u[i], t, n, MPFR_RNDN);
  }
  bool decided = true;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      mpfr_mul(e, v, u[i], MPFR_RNDN);
      mpfr_mul(e, e, u[j], MPFR_RNDN);
      if (i == j) {
        mpfr_add(e, e, c, MPFR_RNDN);
      } else {
        mpfr_mul(t, s, u[3 - i - j], MPFR_RNDN);
        if (j == (i + 1) % 3)
          mpfr_sub(e, e, t, MPFR_RNDN);
        else
          mpfr_add(e, e, t, MPFR_RNDN);
      }
      mpfr_set_ui_2exp(t, 1, -(prec - 40), MPFR_RNDN);
      mpfr_sub(lo, e, t, MPFR_RNDN);
      mpfr_add(hi, e, t, MPFR_RNDN);
      const float fl = mpfr_get_flt(lo, MPFR_RNDN), fh = mpfr_get_flt(hi, MPFR_RNDN);
      out[i][j] = mpfr_get_flt(e, MPFR_RNDN);
      if (fl != fh) {
        decided = false;
        // The midpoint between fl and fh, rounded: a tie to even.
        mpfr_set_flt(lo, fl, MPFR_RNDN);
        mpfr_set_flt(hi, fh, MPFR_RNDN);
        mpfr_add(lo, lo, hi, MPFR_RNDN);
        mpfr_div_2ui(lo, lo, 1, MPFR_RNDN);
        out[i][j] = mpfr_get_flt(lo, MPFR_RNDN);
      }
    }
  mpfr_clears(s, c, v, u[0], u[1], u[2], n, t, e, lo, hi, static_cast<mpfr_ptr>(nullptr));
  return decided;
}

uint32_t stored(float f) {
  if (f != f) return 0x7fc00000u;
  return floatBits(f + 0.0f);
}

void check(const Input& in, bool degrees) {
  gInputs++;
  Matrix3D m;
  if (degrees)
    matrix3DRotationSet(m, in.x, in.y, in.z, in.angle, 1);
  else
    matrix3DRotationSetRadians(m, in.x, in.y, in.z, in.angle, 1);
  float want[3][3];
  if (!std::isfinite(in.angle)) {
    for (auto& row : want)
      for (float& w : row) w = NAN;
  } else {
    // The library's fast path, to count the inputs it leaves to the wide one.
    double u[3], uu[9], value[9], bound[9];
    m3dUnitAxisDouble(in.x, in.y, in.z, u, uu);
    const M3dSinCosDouble t =
        degrees ? m3dSinCosDegreesDouble(in.angle) : m3dSinCosRadiansDouble(in.angle);
    m3dAxisAngleDouble(u, uu, t, value, bound);
    bool wide = false;
    for (int n = 0; n < 9; n++) {
      wide |= static_cast<float>(value[n] - bound[n]) != static_cast<float>(value[n] + bound[n]);
    }
    if (wide) gSlow++;
    if (!mpfrBlock(in, degrees, 320, want)) {
      gMpfrAgain++;
      if (!mpfrBlock(in, degrees, 1100, want)) gTies++;
    }
  }
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      const uint32_t got = floatBits(m[j][i]), expected = stored(want[i][j]);
      if (got == expected) continue;
      if (gMismatches++ >= 20) continue;
      std::lock_guard<std::mutex> lock(gPrint);
      std::printf("%s(axis %a %a %a, angle %a [%08" PRIx32 "]) R(%d,%d): %a [%08" PRIx32
                  "], want %a [%08" PRIx32 "]\n",
                  degrees ? "RotationSet" : "RotationSetRadians", in.x, in.y, in.z, in.angle,
                  floatBits(in.angle), i, j, m[j][i], got, want[i][j], expected);
    }
}

bool usable(const float a[3]) {
  const double n = static_cast<double>(a[0]) * a[0] + static_cast<double>(a[1]) * a[1] +
                   static_cast<double>(a[2]) * a[2];
  return n > 0 && std::isfinite(n);
}

std::vector<Input> hardInputs(bool degrees) {
  const float kAxes[13][3] = {{1, 0, 0},  {0, 1, 0},  {0, 0, 1},  {1, 1, 0},  {1, 0, 1},
                              {0, 1, 1},  {1, -1, 0}, {1, 0, -1}, {0, 1, -1}, {1, 1, 1},
                              {1, 1, -1}, {1, -1, 1}, {-1, 1, 1}};
  const float kScales[] = {1.0f, -1.0f, 0x1p-149f, 0x1p-140f, 0x1p-75f, 3.0f, 0x1p100f, 0x1p126f};
  std::vector<float> angles;
  for (int k = -48; k <= 48; k++) {
    if (degrees) {
      angles.push_back(15.0f * k);
    } else {
      const float f = static_cast<float>(k * kPi / 12);
      angles.push_back(f);
      angles.push_back(std::nextafter(f, INFINITY));
      angles.push_back(std::nextafter(f, -INFINITY));
    }
  }
  for (float f : {0x1p-149f, -0x1p-126f, 1e-30f, 0x1p23f, 0x1p24f + 2, 3.4028235e38f, 0x1.68p108f})
    angles.push_back(f);
  std::vector<Input> inputs;
  for (float angle : angles)
    for (const auto& axis : kAxes)
      for (float scale : kScales)
        inputs.push_back({angle, axis[0] * scale, axis[1] * scale, axis[2] * scale});
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool hard = mode == "hard";
  if (!hard && (argc < 4 || (mode != "RotationSet" && mode != "RotationSetRadians"))) {
    std::fprintf(stderr,
                 "usage: rotation_mpfr RotationSet|RotationSetRadians count seed [threads]\n"
                 "       rotation_mpfr hard [threads]\n");
    return 2;
  }
  unsigned threads = std::thread::hardware_concurrency();
  if (threads == 0) threads = 1;
  const int threadArg = hard ? 2 : 4;
  if (argc > threadArg) threads = static_cast<unsigned>(std::atoi(argv[threadArg]));
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> pool;
  if (hard) {
    for (bool degrees : {true, false}) {
      const std::vector<Input> inputs = hardInputs(degrees);
      for (unsigned t = 0; t < threads; t++) {
        pool.emplace_back([&inputs, degrees, t, threads] {
          for (size_t i = t; i < inputs.size(); i += threads) check(inputs[i], degrees);
          mpfr_free_cache();
        });
      }
      for (auto& th : pool) th.join();
      pool.clear();
    }
  } else {
    const bool degrees = mode == "RotationSet";
    const uint64_t count = std::strtoull(argv[2], nullptr, 10);
    const uint64_t seed = std::strtoull(argv[3], nullptr, 10);
    for (unsigned t = 0; t < threads; t++) {
      pool.emplace_back([=] {
        for (uint64_t i = t; i < count; i += threads) {
          Random random(seed * 0x100000001b3u + i);
          Input in;
          in.angle = angleOf(random, degrees);
          float a[3];
          do axisOf(random, a);
          while (!usable(a));
          in.x = a[0], in.y = a[1], in.z = a[2];
          check(in, degrees);
        }
        mpfr_free_cache();
      });
    }
    for (auto& th : pool) th.join();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %" PRIu64 " inputs, %" PRIu64 " mismatches, %" PRIu64
              " with an entry left to the wide path (%.4f%%), %" PRIu64
              " decided by MPFR at 1100 bits, %" PRIu64 " ties, %.1f s\n",
              hard ? "hard" : mode.c_str(), gInputs.load(), gMismatches.load(), gSlow.load(),
              100.0 * static_cast<double>(gSlow.load()) / static_cast<double>(gInputs.load()),
              gMpfrAgain.load(), gTies.load(), seconds);
  return gMismatches.load() == 0 ? 0 : 1;
}
