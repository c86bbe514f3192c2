# Cross build for 64-bit Windows with MinGW-w64:
#   cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake -DFACTPOW_BUILD_TESTS=OFF
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(FACTPOW_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
