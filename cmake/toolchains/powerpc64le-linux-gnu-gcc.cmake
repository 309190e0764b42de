# Cross build for POWER (ppc64el, little-endian) Linux with Debian's g++-powerpc64le-linux-gnu:
#   cmake -S . -B build-ppc64el -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/powerpc64le-linux-gnu-gcc.cmake
set(MATRIX3D_CROSS_TRIPLET powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(MATRIX3D_CROSS_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross-common.cmake)
