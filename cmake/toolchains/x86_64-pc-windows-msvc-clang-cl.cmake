# Windows x86-64 with clang-cl (MSVC's command line and ABI), for a compile
# check on a Linux machine without Visual Studio: Debian's clang-cl-14 with
# mingw-w64's Windows and C headers and LLVM's libc++ headers in place of
# MSVC's and the Windows SDK's. There are no MSVC runtime libraries here, so
# nothing is linked: configure checks build static libraries, and
#   cmake -S . -B build-clang-cl -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-pc-windows-msvc-clang-cl.cmake
#   cmake --build build-clang-cl --target matrix3d_lib matrix3d_floatvector matrix3d_string
# compiles the libraries as a Visual Studio build would (the exact-math
# options included); .ci/run's cross-mingw section also checks the syntax of
# every other source from build-clang-cl/compile_commands.json. The system
# headers come through CMAKE_<LANG>_FLAGS: flags of your own go after what
# they hold at first (/arch:AVX2, say).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

find_program(MATRIX3D_CLANG_CL NAMES clang-cl clang-cl-14 REQUIRED)
set(CMAKE_C_COMPILER ${MATRIX3D_CLANG_CL})
set(CMAKE_CXX_COMPILER ${MATRIX3D_CLANG_CL})
set(CMAKE_C_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET x86_64-pc-windows-msvc)
find_program(CMAKE_AR NAMES llvm-lib llvm-lib-14 REQUIRED)
find_program(CMAKE_LINKER NAMES lld-link lld-link-14)
find_program(CMAKE_RC_COMPILER NAMES llvm-rc llvm-rc-14)
find_program(CMAKE_MT NAMES llvm-mt llvm-mt-14)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# Windows threads for FindThreads: MSVC has no pthreads (mingw-w64's
# pthread.h is not for it, and nothing is linked to show that).
foreach(_matrix3d_pthreads CMAKE_HAVE_PTHREAD_H CMAKE_HAVE_LIBC_PTHREAD CMAKE_HAVE_PTHREADS_CREATE
                           CMAKE_HAVE_PTHREAD_CREATE THREADS_HAVE_PTHREAD_ARG)
  set(${_matrix3d_pthreads} OFF CACHE INTERNAL "")
endforeach()

# The system headers: /X drops the build machine's; clang's own intrinsic
# headers, libc++ (without MSVC's vcruntime) and mingw-w64's headers, made
# to look like MSVC's (clang-cl-mingw-headers.h, included first), without
# the POSIX headers MSVC lacks (clang-cl-posix-headers/, found first).
set(_matrix3d_mingw /usr/x86_64-w64-mingw32/include)
execute_process(COMMAND ${MATRIX3D_CLANG_CL} --target=x86_64-pc-windows-msvc /clang:-print-resource-dir
                OUTPUT_VARIABLE _matrix3d_clang_resources OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(_matrix3d_llvm ${_matrix3d_clang_resources}/../../.. ABSOLUTE)
set(_matrix3d_system_headers
    "/X -imsvc ${CMAKE_CURRENT_LIST_DIR}/clang-cl-posix-headers -imsvc ${_matrix3d_llvm}/include/c++/v1 -imsvc ${_matrix3d_clang_resources}/include -imsvc ${_matrix3d_mingw} -D_LIBCPP_NO_VCRUNTIME /FI${CMAKE_CURRENT_LIST_DIR}/clang-cl-mingw-headers.h")
set(CMAKE_C_FLAGS_INIT "${_matrix3d_system_headers}")
set(CMAKE_CXX_FLAGS_INIT "${_matrix3d_system_headers}")

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
