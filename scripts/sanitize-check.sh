#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang) and runs every test CTest knows of.
# Any sanitizer report aborts the process it happens in, so the test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh cmake make python3 clang-14 libclang-rt-14-dev libgtest-dev libgmp-dev pkg-config libfmt-dev
build=build/sanitize
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DFACTPOW_SANITIZE=ON
cmake --build "$build" -j"$(nproc)"
# Leak checking on; abort (not just report) on the first finding, with symbols.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The "huge" product (2.3 GB) is left to the optimised suite; its code runs
# here in the method suites' shorter forced shapes.
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE huge
