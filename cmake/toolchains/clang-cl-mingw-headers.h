/*
 * clang-cl-mingw-headers.h - included before anything else by the clang-cl
 * toolchain (x86_64-pc-windows-msvc-clang-cl.cmake), which compiles against
 * mingw-w64's headers in place of the Windows SDK's and MSVC's. Seeing no
 * __GNUC__, those headers define __attribute__ away and place __declspec
 * where no compiler takes it, and lack what MSVC's C runtime (UCRT) has and
 * libc++ uses: here they get what MSVC's headers give clang-cl. POSIX
 * headers that mingw-w64 has and MSVC has not stop the build
 * (clang-cl-posix-headers/, searched first).
 */
#ifndef MATRIX3D_CLANG_CL_MINGW_HEADERS_H
#define MATRIX3D_CLANG_CL_MINGW_HEADERS_H

/* MSVC has no ssize_t: mingw-w64 defines none after this. */
#define _SSIZE_T_DEFINED
#include <_mingw.h>
#undef __attribute__ /* clang-cl has it */
#undef __MINGW_ATTRIB_NORETURN
#define __MINGW_ATTRIB_NORETURN __attribute__((__noreturn__))
#undef __MINGW_ATTRIB_DEPRECATED
#define __MINGW_ATTRIB_DEPRECATED __attribute__((__deprecated__))
#undef __MINGW_NOTHROW
#define __MINGW_NOTHROW
#undef __MINGW_ATTRIB_MALLOC
#define __MINGW_ATTRIB_MALLOC

/* UCRT's float constants (mingw-w64 makes them variables without __GNUC__). */
#include <math.h>
#undef HUGE_VALF
#define HUGE_VALF __builtin_huge_valf()
#undef INFINITY
#define INFINITY __builtin_inff()
#undef NAN
#define NAN __builtin_nanf("")

/* UCRT's locale-taking conversions that msvcrt.dll lacks. */
#include <stdlib.h>
#ifdef __cplusplus
extern "C" {
#endif
float __cdecl _strtof_l(const char* text, char** end, _locale_t locale);
long double __cdecl _strtold_l(const char* text, char** end, _locale_t locale);
#ifdef __cplusplus
}
#endif

#endif
