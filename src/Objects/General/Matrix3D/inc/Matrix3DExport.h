/*
 * Matrix3DExport.h - MATRIX3D_API, the mark of every public function.
 *
 * The library is built with hidden visibility, so that a shared
 * libMatrix3D exports the functions marked MATRIX3D_API and nothing else:
 * its symbol list is the API. A program that links a Windows DLL of it
 * defines MATRIX3D_SHARED (the CMake package's target does that for it).
 */
#ifndef MATRIX3D_EXPORT_H
#define MATRIX3D_EXPORT_H

#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(MATRIX3D_BUILDING) && defined(MATRIX3D_SHARED)
#define MATRIX3D_API __declspec(dllexport)
#elif defined(MATRIX3D_SHARED)
#define MATRIX3D_API __declspec(dllimport)
#else
#define MATRIX3D_API
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define MATRIX3D_API __attribute__((visibility("default")))
#else
#define MATRIX3D_API
#endif

#endif /* MATRIX3D_EXPORT_H */
