# Shared part of the Linux cross toolchains built on Debian's g++-<triplet>
# packages: the caller sets MATRIX3D_CROSS_TRIPLET, CMAKE_SYSTEM_PROCESSOR and
# MATRIX3D_CROSS_QEMU (the qemu-user program for that instruction set); this
# file adds the multiarch cross sysroot and runs what is built (tests, the
# digest) under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${MATRIX3D_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${MATRIX3D_CROSS_TRIPLET}-g++)

set(MATRIX3D_CROSS_SYSROOT /usr/${MATRIX3D_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH ${MATRIX3D_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The library path keeps the sysroot's loader with the sysroot's libraries:
# an x86-64 build machine has 32-bit x86 ones of its own (/lib32), and
# qemu-i386 hangs in a program whose loader and C library differ in version.
find_program(MATRIX3D_QEMU_${CMAKE_SYSTEM_PROCESSOR} ${MATRIX3D_CROSS_QEMU})
if(MATRIX3D_QEMU_${CMAKE_SYSTEM_PROCESSOR})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MATRIX3D_QEMU_${CMAKE_SYSTEM_PROCESSOR}}
      -L ${MATRIX3D_CROSS_SYSROOT} -E LD_LIBRARY_PATH=${MATRIX3D_CROSS_SYSROOT}/lib)
endif()
