// The target's facts as the tests need them, from the library's own
// detection (fp/arch.h): the bits of one lane of a*b or a+b, how
// closely NaN results can be compared, and the floating-point control
// register. Tests take these instead of testing the architecture themselves.
#ifndef MATRIX3D_TEST_ARCH_FACTS_H
#define MATRIX3D_TEST_ARCH_FACTS_H

#include <cmath>
#include <cstdint>

#include "bits.h"
#include "fp/arch.h"

// The NaN survives by the instruction set's rule (x86: the first NaN
// operand; aarch64: the first signalling one, else the first quiet one;
// either quieted), else an invalid operation gives the default NaN. Where
// no rule is stated the first NaN operand survives, quieted, and only the
// place of a NaN is compared (kLaneNan).
inline float quietedNaN(float f) { return floatFromBits(floatBits(f) | 0x400000u); }
inline bool isSignallingNaN(float f) { return std::isnan(f) && (floatBits(f) & 0x400000u) == 0; }
inline float laneResult(float a, float b, float value) {
  if (!std::isnan(value)) return value;
#if M3D_ARCH_NAN_RULE == M3D_NAN_SIGNALLING_FIRST
  if (isSignallingNaN(a)) return quietedNaN(a);
  if (isSignallingNaN(b)) return quietedNaN(b);
#endif
  if (std::isnan(a)) return quietedNaN(a);
  if (std::isnan(b)) return quietedNaN(b);
#if defined(M3D_ARCH_DEFAULT_NAN)
  return floatFromBits(M3D_ARCH_DEFAULT_NAN);
#else
  return value;
#endif
}
// a*b and a+b of one lane, a the first operand, with the machine's NaN bits.
inline float laneMul(float a, float b) { return laneResult(a, b, a * b); }
inline float laneAdd(float a, float b) { return laneResult(a, b, a + b); }

// NaN bits compared where the rule is stated (laneResult), else the place.
constexpr NanPolicy kLaneNan =
    M3D_ARCH_NAN_RULE != M3D_NAN_UNSTATED ? NanPolicy::kBits : NanPolicy::kAny;
// The same for whole kernels against the scalar formulas, except on 32-bit
// x86: the emulator its CI runs under (qemu-i386) picks between two NaN
// operands of SSE arithmetic by x87's rule, unlike the processor.
constexpr NanPolicy kKernelNan = M3D_ARCH_X86 && !M3D_ARCH_X86_64 ? NanPolicy::kAny : kLaneNan;
// The library's own results, one against another: bits wherever its
// operand order is pinned (M3D_ARCH_NAN_ORDER_FIXED).
constexpr NanPolicy kLibraryNan = M3D_ARCH_NAN_ORDER_FIXED ? NanPolicy::kBits : NanPolicy::kAny;

// The floating-point control register, where the library knows one:
// reading, writing, and its flush-to-zero bits (and on ARM, default NaN).
constexpr bool kHasControlRegister = M3D_ARCH_CONTROL != M3D_CONTROL_NONE;
inline uint64_t readControl() { return m3dArchReadControl(); }
inline void writeControl(uint64_t bits) { m3dArchWriteControl(bits); }
#if defined(M3D_ARCH_CONTROL_FLUSH)
constexpr uint64_t kControlFlush = M3D_ARCH_CONTROL_FLUSH;
#else
constexpr uint64_t kControlFlush = 0;
#endif
#if defined(M3D_ARCH_CONTROL_DEFAULT_NAN)
constexpr uint64_t kControlDefaultNaN = M3D_ARCH_CONTROL_DEFAULT_NAN;
#else
constexpr uint64_t kControlDefaultNaN = 0;
#endif

#endif
