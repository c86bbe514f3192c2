# Shared part of the MinGW-w64 cross toolchains; included by the per-target
# files, which set FACTPOW_MINGW_TRIPLET first.
set(CMAKE_SYSTEM_NAME Windows)

# The program has one thread, so the win32 thread model is enough and keeps
# libwinpthread out of the link. Fall back to the unsuffixed driver when the
# distribution does not ship the suffixed ones.
find_program(FACTPOW_MINGW_CXX NAMES ${FACTPOW_MINGW_TRIPLET}-g++-win32 ${FACTPOW_MINGW_TRIPLET}-g++ REQUIRED)
find_program(FACTPOW_MINGW_RC NAMES ${FACTPOW_MINGW_TRIPLET}-windres)
set(CMAKE_CXX_COMPILER ${FACTPOW_MINGW_CXX})
if(FACTPOW_MINGW_RC)
  set(CMAKE_RC_COMPILER ${FACTPOW_MINGW_RC})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${FACTPOW_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A self-contained factpow.exe: the C++ and GCC runtimes are linked in, so it
# needs only the DLLs every Windows has (KERNEL32.dll, msvcrt.dll).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
