/*
 * fp/default_env.h - a scope that runs in the default floating-point
 * environment: round to nearest, subnormals kept (no flush-to-zero, no
 * denormals-are-zero), NaNs propagated. The caller's environment comes back
 * when the scope ends.
 *
 * A program may run otherwise: one linked with -ffast-math by GCC (or by
 * clang on Linux, which uses GCC's crtfastmath.o) starts with flush-to-zero
 * on, on x86-64, aarch64 and 32-bit ARM, and any program may change the rounding
 * mode. The common case costs one read of the control register(s).
 */
#ifndef MATRIX3D_FP_ENV_H
#define MATRIX3D_FP_ENV_H

#include <cfenv>
#include <cstdint>
#include <optional>

#include "fp/arch.h"

class m3dDefaultFpEnv {
 public:
  m3dDefaultFpEnv() : rounding_(std::fegetround()), control_(readControl()) {
    // fesetround also sets the rounding of SSE arithmetic on x86.
    if (rounding_ != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    if ((control_ & kNonDefault) != 0) writeControl(readControl() & ~kNonDefault);
  }
  ~m3dDefaultFpEnv() {
    if (rounding_ != FE_TONEAREST) std::fesetround(rounding_);
    if ((control_ & kNonDefault) != 0 || rounding_ != FE_TONEAREST) writeControl(control_);
  }
  m3dDefaultFpEnv(const m3dDefaultFpEnv&) = delete;
  m3dDefaultFpEnv& operator=(const m3dDefaultFpEnv&) = delete;

 private:
  // The control register's bits for rounding, flush-to-zero and the like
  // (fp/arch.h); without one, only the rounding mode.
  static constexpr uint64_t kNonDefault = M3D_ARCH_CONTROL_NON_DEFAULT;
  static uint64_t readControl() { return m3dArchReadControl(); }
  static void writeControl(uint64_t bits) { m3dArchWriteControl(bits); }

  const int rounding_;
  const uint64_t control_;
};

/*
 * Whether the caller rounds to nearest: 1 + 2^-60 and 1 - 2^-60 are 1 only
 * then. The 1 is hidden from the optimiser, so that the sums are made at
 * run time. Cheaper than reading the control register, which would cost a
 * sine and cosine about half its speed.
 */
inline bool m3dRoundsToNearest() {
#if M3D_GNU_ASM && (M3D_ARCH_X86 || M3D_ARCH_AARCH64)  // a register that holds a double
  double x = 1.0;
  __asm__("" : "+" M3D_ARCH_FLOAT_REG(x));
#else
  volatile double one = 1.0;
  const double x = one;
#endif
  return x + 0x1p-60 == x && x - 0x1p-60 == x;
}

/*
 * Round to nearest for the scope where the caller rounds otherwise (its
 * fesetround): the default environment then, as above.
 */
class m3dNearestRounding {
 public:
  m3dNearestRounding() {
    if (!m3dRoundsToNearest()) environment_.emplace();
  }

 private:
  std::optional<m3dDefaultFpEnv> environment_;
};

#endif /* MATRIX3D_FP_ENV_H */
