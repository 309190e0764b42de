# Options that keep single-precision arithmetic exact to the written formulas,
# whatever the user put in CMAKE_<LANG>_FLAGS: target options come after those
# flags on the command line, so these switch off what -ffast-math, -Ofast or
# default FMA contraction would otherwise allow.
include(CheckCXXCompilerFlag)

set(_matrix3d_exact_candidates
  -fno-fast-math
  -fno-unsafe-math-optimizations
  -fno-associative-math
  -fno-reciprocal-math
  -fno-finite-math-only
  -fsigned-zeros
  -ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$")
  list(APPEND _matrix3d_exact_candidates -mfpmath=sse)
endif()

# Appends to MATRIX3D_EXACT_MATH_OPTIONS the flags the compiler accepts
# without a warning, each tested alone: clang for aarch64 accepts
# -fno-unsafe-math-optimizations but warns that it cannot honour the
# floating-point exceptions it implies, and -Werror builds would fail.
function(_matrix3d_add_accepted_flags)
  set(CMAKE_CXX_FLAGS "")
  set(CMAKE_REQUIRED_FLAGS -Werror)
  foreach(_flag IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "MATRIX3D_ACCEPTS${_flag}" _var)
    check_cxx_compiler_flag("${_flag}" ${_var})
    if(${_var})
      list(APPEND MATRIX3D_EXACT_MATH_OPTIONS "${_flag}")
    endif()
  endforeach()
  set(MATRIX3D_EXACT_MATH_OPTIONS "${MATRIX3D_EXACT_MATH_OPTIONS}" PARENT_SCOPE)
endfunction()

set(MATRIX3D_EXACT_MATH_OPTIONS "")
if(MSVC AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # MSVC: /fp:precise after the user's flags undoes /fp:fast; since Visual
  # Studio 2022 it also makes no contractions (/fp:contract is separate).
  # fp/exact.h stops /fp:fast and /fp:contract that come after it.
  set(MATRIX3D_EXACT_MATH_OPTIONS /fp:precise)
  if(MSVC_VERSION LESS 1930)
    message(WARNING "Matrix3D: before Visual Studio 2022, /fp:precise allows FMA contraction "
                    "with /arch:AVX2 or later; build the library without /arch:AVX2.")
  endif()
  set(_matrix3d_no_contraction /fp:precise)
elseif(MSVC)
  # clang-cl: /fp:precise undoes /fp:fast but still lets clang contract
  # (-ffp-contract=on), and leaves a -ffast-math given as /clang:-ffast-math;
  # clang's own options, passed through /clang:, undo the rest.
  set(MATRIX3D_EXACT_MATH_OPTIONS /fp:precise)
  list(TRANSFORM _matrix3d_exact_candidates PREPEND /clang:)
  _matrix3d_add_accepted_flags(${_matrix3d_exact_candidates})
  set(_matrix3d_no_contraction /clang:-ffp-contract=off)
else()
  _matrix3d_add_accepted_flags(${_matrix3d_exact_candidates})
  set(_matrix3d_no_contraction -ffp-contract=off)
endif()

# Clang notes that -fno-fast-math overrides a user's -ffp-contract=fast: intended.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  _matrix3d_add_accepted_flags(-Wno-overriding-t-option -Wno-overriding-option)
endif()

# 32-bit x86 with GCC or Clang: the compiler's default x87 arithmetic keeps
# excess precision (FLT_EVAL_METHOD 2), so the library's own targets compute
# with SSE2 (Pentium 4 and later). Programs that use the library keep their
# own flags: the public header does no arithmetic. (32-bit MSVC is stopped
# by fp/exact.h unless /arch:SSE2 is given.)
include(CheckCXXSourceCompiles)
set(_matrix3d_float_in_float "
#include <cfloat>
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error excess precision
#endif
#if (defined(__i386__) || defined(__x86_64__)) && !defined(__SSE_MATH__)
#error x87 arithmetic
#endif
int main() { return 0; }")
check_cxx_source_compiles("
#if !defined(__i386__)
#error not 32-bit x86
#endif
int main() { return 0; }" MATRIX3D_TARGET_X86_32)
if(MATRIX3D_TARGET_X86_32 AND NOT MSVC)
  set(CMAKE_REQUIRED_FLAGS "-Werror -msse2 -mfpmath=sse")
  check_cxx_source_compiles("${_matrix3d_float_in_float}" MATRIX3D_X86_32_SSE2_MATH)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT MATRIX3D_X86_32_SSE2_MATH)
    message(FATAL_ERROR "Matrix3D: on 32-bit x86 the library computes with SSE2 "
                        "(-msse2 -mfpmath=sse, a Pentium 4 or later), but ${CMAKE_CXX_COMPILER} "
                        "with CMAKE_CXX_FLAGS \"${CMAKE_CXX_FLAGS}\" and those options still "
                        "evaluates float arithmetic with excess precision. Pass a processor with "
                        "SSE2 (-DCMAKE_CXX_FLAGS=-march=pentium4), use GCC or Clang, "
                        "or build for x86-64.")
  endif()
  list(REMOVE_ITEM MATRIX3D_EXACT_MATH_OPTIONS -mfpmath=sse)
  list(APPEND MATRIX3D_EXACT_MATH_OPTIONS -msse2 -mfpmath=sse)
endif()

if(NOT _matrix3d_no_contraction IN_LIST MATRIX3D_EXACT_MATH_OPTIONS)
  message(FATAL_ERROR "Matrix3D: the compiler does not accept ${_matrix3d_no_contraction}; "
                      "results would depend on FMA contraction.")
endif()
