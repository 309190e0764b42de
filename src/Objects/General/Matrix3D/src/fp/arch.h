/*
 * fp/arch.h - the target's instruction set and compiler, detected once,
 * and the facts the library and its tests rely on. A new platform starts
 * here (docs/platforms.md#porting lists the other places). No other
 * source of the library tests a compiler's or a target's predefined macro.
 *
 * Compiler (each 0 or 1; clang-cl is M3D_COMPILER_CLANG):
 *   M3D_COMPILER_GCC (GCC, not clang), M3D_COMPILER_CLANG,
 *   M3D_COMPILER_MSVC (MSVC's own cl; M3D_MSVC_VERSION its _MSC_VER)
 *
 * Instruction-set extensions the compiler may use (0 or 1: -msse4.1,
 * -mavx, -march=..., /arch:...): M3D_ISA_SSE2, M3D_ISA_SSE4_1,
 * M3D_ISA_AVX, M3D_ISA_AVX2, M3D_ISA_FMA, M3D_ISA_AVX512F; M3D_ISA_SSE_MATH: GCC and
 * clang do float arithmetic in SSE registers (-mfpmath=sse, not the x87)
 *
 * Instruction set (at most one family is 1):
 *   M3D_ARCH_X86 (32- or 64-bit; M3D_ARCH_X86_64 the latter), M3D_ARCH_AARCH64,
 *   M3D_ARCH_ARM_VFP (32-bit ARM with VFP), M3D_ARCH_S390X, M3D_ARCH_PPC64,
 *   M3D_ARCH_RISCV, M3D_ARCH_WASM
 * M3D_GNU_ASM        GCC-style asm and attributes (GCC, clang, clang-cl)
 *
 * The vector path (one is 1), a folder under simd/:
 *   M3D_PATH_SSE (x86 with SSE2), M3D_PATH_NEON (aarch64), M3D_PATH_WASM
 *   (-msimd128), M3D_PATH_PORTABLE (one lane at a time: every other target,
 *   MSVC, or MATRIX3D_PORTABLE_ARITHMETIC)
 *
 * NaN results of a*b and a+b, a the first operand:
 *   M3D_ARCH_NAN_RULE  M3D_NAN_FIRST_OPERAND (x86: the first NaN operand,
 *                      quieted), M3D_NAN_SIGNALLING_FIRST (aarch64: the first
 *                      signalling NaN, else the first quiet one, quieted), or
 *                      M3D_NAN_UNSTATED (no rule the tests pin)
 *   M3D_ARCH_DEFAULT_NAN  the bits of an invalid operation's NaN, where stated
 *   M3D_ARCH_NAN_ORDER_FIXED  1 where every operation's operand order is
 *                      pinned by an instruction (or the NaN never depends on
 *                      it), so NaN bits are the same in every build
 *
 * Floating-point control register (the file reader runs in its defaults):
 *   M3D_ARCH_CONTROL   M3D_CONTROL_MXCSR, _FPCR, _FPSCR or _NONE
 *   M3D_ARCH_CONTROL_NON_DEFAULT  the bits that leave the default
 *                      environment (rounding, flush-to-zero, ...)
 *   M3D_ARCH_CONTROL_FLUSH  flush-to-zero (and denormals-are-zero on x86),
 *                      as a program linked with -ffast-math starts
 *   M3D_ARCH_CONTROL_DEFAULT_NAN  ARM's default-NaN mode
 *   m3dArchReadControl(), m3dArchWriteControl(bits)
 *
 * Registers and scalar instructions:
 *   M3D_ARCH_FLOAT_REG  the asm constraint of a float in a register of the
 *                      float arithmetic (for M3D_ROUNDED), where known
 *   M3D_ARCH_SCALAR_MUL / _ADD  the scalar instruction of a*b and a+b with
 *                      a first, as asm text over operands %0 (result), %1 (a),
 *                      %2 (b), in registers of M3D_ARCH_SCALAR_REG;
 *                      M3D_ARCH_SCALAR_TWO_OPERAND: %0 is a as well
 *
 * M3D_CLANG_OPTIMISER_CHECKS  clang with the error attribute and
 *                    __builtin_bit_cast, which fp/exact.h asks the optimiser with
 *
 * Attributes, empty where the compiler has no such thing:
 *   M3D_INTERNAL       hidden visibility for the library's own entry points
 *   M3D_OUT_OF_LINE    never inlined, and cold: slow paths and refusals, so
 *                      that the common path needs no stack frame and a
 *                      check costs it one compare and branch
 *   M3D_NORETURN       does not return (a function that exits)
 *   M3D_PRINTF(f, a)   argument f is a printf format for the arguments from a
 *   M3D_UNROLL(n)      unroll the loop that follows n times, where the
 *                      compiler takes the request
 */
#ifndef MATRIX3D_ARCH_H
#define MATRIX3D_ARCH_H

#include <stdint.h>

#if defined(__clang__)
#define M3D_COMPILER_CLANG 1
#else
#define M3D_COMPILER_CLANG 0
#endif
#if defined(__GNUC__) && !defined(__clang__)
#define M3D_COMPILER_GCC 1
#else
#define M3D_COMPILER_GCC 0
#endif
#if defined(_MSC_VER) && !defined(__clang__)
#define M3D_COMPILER_MSVC 1
#define M3D_MSVC_VERSION _MSC_VER
#else
#define M3D_COMPILER_MSVC 0
#define M3D_MSVC_VERSION 0
#endif

#if defined(__clang__)
#if __has_attribute(error) && __has_builtin(__builtin_bit_cast)
#define M3D_CLANG_OPTIMISER_CHECKS 1
#endif
#endif
#ifndef M3D_CLANG_OPTIMISER_CHECKS
#define M3D_CLANG_OPTIMISER_CHECKS 0
#endif

#if defined(__GNUC__) || defined(__clang__)
#define M3D_GNU_ASM 1
#if defined(_WIN32) || defined(__CYGWIN__)
#define M3D_INTERNAL /* PE has no hidden visibility */
#else
#define M3D_INTERNAL __attribute__((visibility("hidden")))
#endif
#define M3D_OUT_OF_LINE __attribute__((noinline, cold))
#define M3D_NORETURN __attribute__((noreturn))
#define M3D_PRINTF(f, a) __attribute__((format(printf, f, a)))
#define M3D_PRAGMA(text) _Pragma(#text)
#define M3D_UNROLL(n) M3D_PRAGMA(GCC unroll n)
#else
#define M3D_GNU_ASM 0
#define M3D_INTERNAL
#if M3D_COMPILER_MSVC
#define M3D_OUT_OF_LINE __declspec(noinline)
#define M3D_NORETURN __declspec(noreturn)
#else
#define M3D_OUT_OF_LINE
#define M3D_NORETURN
#endif
#define M3D_PRINTF(f, a)
#define M3D_UNROLL(n)
#endif

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#define M3D_ARCH_X86 1
#else
#define M3D_ARCH_X86 0
#endif
#if defined(__x86_64__) || defined(_M_X64)
#define M3D_ARCH_X86_64 1
#else
#define M3D_ARCH_X86_64 0
#endif
#if defined(__aarch64__)
#define M3D_ARCH_AARCH64 1
#else
#define M3D_ARCH_AARCH64 0
#endif
#if defined(__arm__) && defined(__ARM_FP)
#define M3D_ARCH_ARM_VFP 1
#else
#define M3D_ARCH_ARM_VFP 0
#endif
#if defined(__s390x__)
#define M3D_ARCH_S390X 1
#else
#define M3D_ARCH_S390X 0
#endif
#if defined(__powerpc64__)
#define M3D_ARCH_PPC64 1
#else
#define M3D_ARCH_PPC64 0
#endif
#if defined(__riscv)
#define M3D_ARCH_RISCV 1
#else
#define M3D_ARCH_RISCV 0
#endif
#if defined(__wasm__) || defined(__EMSCRIPTEN__)
#define M3D_ARCH_WASM 1
#else
#define M3D_ARCH_WASM 0
#endif

/* MSVC defines __AVX__ and up (/arch:AVX, ...) but not __SSE2__: its SSE2
 * is _M_X64 or /arch:SSE2 (_M_IX86_FP 2). */
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define M3D_ISA_SSE2 1
#else
#define M3D_ISA_SSE2 0
#endif
#if defined(__SSE_MATH__)
#define M3D_ISA_SSE_MATH 1
#else
#define M3D_ISA_SSE_MATH 0
#endif
#if defined(__SSE4_1__)
#define M3D_ISA_SSE4_1 1
#else
#define M3D_ISA_SSE4_1 0
#endif
#if defined(__AVX__)
#define M3D_ISA_AVX 1
#else
#define M3D_ISA_AVX 0
#endif
#if defined(__AVX2__)
#define M3D_ISA_AVX2 1
#else
#define M3D_ISA_AVX2 0
#endif
#if defined(__FMA__)
#define M3D_ISA_FMA 1
#else
#define M3D_ISA_FMA 0
#endif
#if defined(__AVX512F__)
#define M3D_ISA_AVX512F 1
#else
#define M3D_ISA_AVX512F 0
#endif

/* MSVC defines no __SSE2__ and has no GCC-style asm: the portable path. */
#if defined(MATRIX3D_PORTABLE_ARITHMETIC)
#define M3D_PATH_PORTABLE 1
#elif M3D_ARCH_X86 && defined(__SSE2__) && M3D_GNU_ASM
#define M3D_PATH_SSE 1
#elif M3D_ARCH_AARCH64 && M3D_GNU_ASM
#define M3D_PATH_NEON 1
#elif defined(__wasm_simd128__)
#define M3D_PATH_WASM 1
#else
#define M3D_PATH_PORTABLE 1
#endif
#ifndef M3D_PATH_SSE
#define M3D_PATH_SSE 0
#endif
#ifndef M3D_PATH_NEON
#define M3D_PATH_NEON 0
#endif
#ifndef M3D_PATH_WASM
#define M3D_PATH_WASM 0
#endif
#ifndef M3D_PATH_PORTABLE
#define M3D_PATH_PORTABLE 0
#endif

#define M3D_NAN_UNSTATED 0
#define M3D_NAN_FIRST_OPERAND 1
#define M3D_NAN_SIGNALLING_FIRST 2
#if M3D_ARCH_X86
#define M3D_ARCH_NAN_RULE M3D_NAN_FIRST_OPERAND
#define M3D_ARCH_DEFAULT_NAN 0xffc00000u
#elif M3D_ARCH_AARCH64
#define M3D_ARCH_NAN_RULE M3D_NAN_SIGNALLING_FIRST
#define M3D_ARCH_DEFAULT_NAN 0x7fc00000u
#else
#define M3D_ARCH_NAN_RULE M3D_NAN_UNSTATED
#endif
/* RISC-V returns its default NaN whatever the operands; the others run
 * every lane through an instruction in the library's operand order. */
#if M3D_ARCH_X86 || M3D_ARCH_AARCH64 || M3D_ARCH_ARM_VFP || M3D_ARCH_S390X || M3D_ARCH_PPC64 || \
    M3D_ARCH_RISCV
#define M3D_ARCH_NAN_ORDER_FIXED 1
#else
#define M3D_ARCH_NAN_ORDER_FIXED 0
#endif

#define M3D_CONTROL_NONE 0
#define M3D_CONTROL_MXCSR 1
#define M3D_CONTROL_FPCR 2
#define M3D_CONTROL_FPSCR 3
#if (M3D_ARCH_X86 && defined(__SSE__)) || defined(_M_X64) || \
    (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
/* MXCSR: rounding control (bits 13-14), flush-to-zero (15), denormals-are-zero (6). */
#define M3D_ARCH_CONTROL M3D_CONTROL_MXCSR
#define M3D_ARCH_CONTROL_NON_DEFAULT 0xE040u
#define M3D_ARCH_CONTROL_FLUSH 0x8040u
#include <xmmintrin.h>
static inline uint64_t m3dArchReadControl(void) { return _mm_getcsr(); }
static inline void m3dArchWriteControl(uint64_t csr) { _mm_setcsr(static_cast<unsigned int>(csr)); }
#elif (M3D_ARCH_AARCH64 || M3D_ARCH_ARM_VFP) && M3D_GNU_ASM
/* ARM: default NaN (bit 25), flush-to-zero (24), rounding mode (22-23); on
 * aarch64 (FPCR) with FEAT_AFP also alternate handling (1) and flush inputs
 * to zero (0). The library's arithmetic on 32-bit ARM (FPSCR) is scalar
 * VFP, which honours them (NEON on ARMv7 always flushes, so it is not used). */
#define M3D_ARCH_CONTROL_FLUSH (1u << 24)
#define M3D_ARCH_CONTROL_DEFAULT_NAN (1u << 25)
#if M3D_ARCH_AARCH64
#define M3D_ARCH_CONTROL M3D_CONTROL_FPCR
#define M3D_ARCH_CONTROL_NON_DEFAULT ((1u << 25) | (1u << 24) | (3u << 22) | 3u)
typedef uint64_t m3dControlBits;
#define M3D_CONTROL_READ "mrs %0, fpcr"
#define M3D_CONTROL_WRITE "msr fpcr, %0"
#else
#define M3D_ARCH_CONTROL M3D_CONTROL_FPSCR
#define M3D_ARCH_CONTROL_NON_DEFAULT ((1u << 25) | (1u << 24) | (3u << 22))
typedef uint32_t m3dControlBits;
#define M3D_CONTROL_READ "vmrs %0, fpscr"
#define M3D_CONTROL_WRITE "vmsr fpscr, %0"
#endif
static inline uint64_t m3dArchReadControl(void) {
  m3dControlBits bits;
  __asm__ __volatile__(M3D_CONTROL_READ : "=r"(bits));
  return bits;
}
static inline void m3dArchWriteControl(uint64_t bits) {
  __asm__ __volatile__(M3D_CONTROL_WRITE : : "r"(static_cast<m3dControlBits>(bits)) : "memory");
}
#else
/* Elsewhere only the rounding mode is known to the language. */
#define M3D_ARCH_CONTROL M3D_CONTROL_NONE
#define M3D_ARCH_CONTROL_NON_DEFAULT 0u
static inline uint64_t m3dArchReadControl(void) { return 0; }
static inline void m3dArchWriteControl(uint64_t) {}
#endif

#if M3D_GNU_ASM && M3D_ARCH_X86
#define M3D_ARCH_FLOAT_REG "x"
#if M3D_ISA_AVX
#define M3D_ARCH_SCALAR_MUL "vmulss %2, %1, %0"
#define M3D_ARCH_SCALAR_ADD "vaddss %2, %1, %0"
#else
#define M3D_ARCH_SCALAR_TWO_OPERAND 1
#define M3D_ARCH_SCALAR_MUL "mulss %2, %0"
#define M3D_ARCH_SCALAR_ADD "addss %2, %0"
#endif
#elif M3D_GNU_ASM && M3D_ARCH_AARCH64
#define M3D_ARCH_FLOAT_REG "w"
#define M3D_ARCH_SCALAR_MUL "fmul %s0, %s1, %s2"
#define M3D_ARCH_SCALAR_ADD "fadd %s0, %s1, %s2"
#elif M3D_GNU_ASM && M3D_ARCH_ARM_VFP
/* "t": a single-precision VFP register, where ARMv7 float arithmetic runs. */
#if (__ARM_FP) & 4
#define M3D_ARCH_FLOAT_REG "t"
#endif
#define M3D_ARCH_SCALAR_REG "t"
#define M3D_ARCH_SCALAR_MUL "vmul.f32 %0, %1, %2"
#define M3D_ARCH_SCALAR_ADD "vadd.f32 %0, %1, %2"
#elif M3D_GNU_ASM && M3D_ARCH_S390X
#define M3D_ARCH_SCALAR_REG "f"
#define M3D_ARCH_SCALAR_TWO_OPERAND 1
#define M3D_ARCH_SCALAR_MUL "meebr %0, %2"
#define M3D_ARCH_SCALAR_ADD "aebr %0, %2"
#elif M3D_GNU_ASM && M3D_ARCH_PPC64
#define M3D_ARCH_SCALAR_REG "f"
#define M3D_ARCH_SCALAR_MUL "fmuls %0, %1, %2"
#define M3D_ARCH_SCALAR_ADD "fadds %0, %1, %2"
#endif
#if defined(M3D_ARCH_FLOAT_REG) && !defined(M3D_ARCH_SCALAR_REG)
#define M3D_ARCH_SCALAR_REG M3D_ARCH_FLOAT_REG
#endif
#ifndef M3D_ARCH_SCALAR_TWO_OPERAND
#define M3D_ARCH_SCALAR_TWO_OPERAND 0
#endif

#endif /* MATRIX3D_ARCH_H */
