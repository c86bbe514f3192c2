# Cross build for 32-bit Windows with MinGW-w64:
#   cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-i686.cmake -DFACTPOW_BUILD_TESTS=OFF
set(CMAKE_SYSTEM_PROCESSOR x86)
set(FACTPOW_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
