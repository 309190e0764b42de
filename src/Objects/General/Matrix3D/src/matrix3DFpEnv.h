/*
 * matrix3DFpEnv.h - a scope that runs in the default floating-point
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

/* MXCSR on x86 with SSE, for GCC-style compilers and MSVC. */
#if ((defined(__x86_64__) || defined(__i386__)) && defined(__SSE__)) || defined(_M_X64) || \
    (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
#define M3D_FP_ENV_MXCSR 1
#include <xmmintrin.h>
#else
#define M3D_FP_ENV_MXCSR 0
#endif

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
#if M3D_FP_ENV_MXCSR
  // MXCSR: rounding control (bits 13-14), flush-to-zero (15),
  // denormals-are-zero (6).
  static constexpr uint64_t kNonDefault = 0xE040u;
  static uint64_t readControl() { return _mm_getcsr(); }
  static void writeControl(uint64_t csr) { _mm_setcsr(static_cast<unsigned int>(csr)); }
#elif defined(__aarch64__) && (defined(__GNUC__) || defined(__clang__))
  // FPCR: default NaN (bit 25), flush-to-zero (24), rounding mode (22-23),
  // and with FEAT_AFP alternate handling (1) and flush inputs to zero (0).
  static constexpr uint64_t kNonDefault = (1u << 25) | (1u << 24) | (3u << 22) | 3u;
  static uint64_t readControl() {
    uint64_t fpcr;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(fpcr));
    return fpcr;
  }
  static void writeControl(uint64_t fpcr) {
    __asm__ __volatile__("msr fpcr, %0" : : "r"(fpcr) : "memory");
  }
#elif defined(__arm__) && defined(__ARM_FP) && (defined(__GNUC__) || defined(__clang__))
  // FPSCR of 32-bit ARM (VFP): default NaN (bit 25), flush-to-zero (24),
  // rounding mode (22-23). The library's arithmetic there is scalar VFP,
  // which honours them (NEON on ARMv7 always flushes, so it is not used).
  static constexpr uint64_t kNonDefault = (1u << 25) | (1u << 24) | (3u << 22);
  static uint64_t readControl() {
    uint32_t fpscr;
    __asm__ __volatile__("vmrs %0, fpscr" : "=r"(fpscr));
    return fpscr;
  }
  static void writeControl(uint64_t fpscr) {
    __asm__ __volatile__("vmsr fpscr, %0" : : "r"(static_cast<uint32_t>(fpscr)) : "memory");
  }
#else
  // Elsewhere only the rounding mode is known to the language.
  static constexpr uint64_t kNonDefault = 0;
  static uint64_t readControl() { return 0; }
  static void writeControl(uint64_t) {}
#endif

  const int rounding_;
  const uint64_t control_;
};

#endif /* MATRIX3D_FP_ENV_H */
