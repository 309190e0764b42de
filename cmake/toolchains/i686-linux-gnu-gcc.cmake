# Cross build for 32-bit x86 (i686) Linux with Debian's g++-i686-linux-gnu:
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-linux-gnu-gcc.cmake
set(MATRIX3D_CROSS_TRIPLET i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MATRIX3D_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross-common.cmake)
