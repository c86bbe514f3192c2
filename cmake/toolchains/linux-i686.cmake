# 32-bit x86 Linux build (g++ -m32, package g++-multilib), with every test
# run under QEMU's user-mode emulator (package qemu-user), so that it works
# on a 64-bit kernel without 32-bit support as well:
#   cmake -S . -B build/i686 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux-i686.cmake
# The 32-bit GMP and GoogleTest are Debian's i386 packages (libgmp-dev:i386,
# libgtest-dev:i386); scripts/i686-check.sh installs all of it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)

# Libraries, headers and CMake packages come from the i386 multiarch
# directories; the 64-bit ones beside them (gmp.h differs by word size) must
# never be picked up.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_IGNORE_PATH
  /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu /usr/include/x86_64-linux-gnu
  /usr/lib/x86_64-linux-gnu/cmake)

find_program(FACTPOW_QEMU_I386 qemu-i386 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${FACTPOW_QEMU_I386})
