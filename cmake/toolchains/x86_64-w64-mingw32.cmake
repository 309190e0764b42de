# Cross build for Windows x86-64 with Debian's mingw-w64 (g++-mingw-w64-x86-64),
# run under wine (wine64) to test:
#   cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake
# The posix thread model (winpthreads): std::thread and std::mutex, which
# the win32 model of GCC 12 lacks. Programs are linked statically, so that
# an .exe needs no DLL of the toolchain beside it (libstdc++, libgcc,
# libwinpthread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# wine runs what is built (tests, the digest); WINEPREFIX and WINEDEBUG come
# from the environment.
find_program(MATRIX3D_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(MATRIX3D_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MATRIX3D_WINE})
endif()
