# Instrumentation for the checking builds, applied to every target defined
# after this file is included.
#   FACTPOW_SANITIZE: AddressSanitizer + UndefinedBehaviorSanitizer; the first
#                     report aborts the process, so a test cannot pass over it.
#   FACTPOW_FUZZ:     the same sanitizers plus libFuzzer coverage; needs clang.
# Both also check the bounds the library's proofs establish
# (number/kernel/check.h); a release build compiles those checks out.
if(FACTPOW_SANITIZE OR FACTPOW_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(FACTPOW_CHECK_BOUNDS=1)
endif()
if(FACTPOW_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "FACTPOW_FUZZ needs clang++ (libFuzzer)")
  endif()
  # Coverage feedback for the library code; the fuzzer executables add the
  # libFuzzer driver itself (fuzz/CMakeLists.txt).
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
