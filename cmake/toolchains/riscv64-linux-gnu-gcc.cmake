# Cross build for RISC-V (riscv64) Linux with Debian's g++-riscv64-linux-gnu:
#   cmake -S . -B build-riscv64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/riscv64-linux-gnu-gcc.cmake
set(MATRIX3D_CROSS_TRIPLET riscv64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(MATRIX3D_CROSS_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross-common.cmake)
