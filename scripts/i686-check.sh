#!/usr/bin/env bash
# Builds the program and its tests for 32-bit x86 Linux (g++ -m32) and runs
# every test under QEMU's user-mode emulator, qemu-i386: the GoogleTest suites
# (the GMP agreement suite included) and the end-to-end, hostile-input and
# terminal drivers. A 32-bit build shares the data model of 32-bit Windows
# (32-bit long, pointers and size_t) and uses the transform's portable passes.
# Everything it creates lives under build/i686.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh cmake make python3 g++-multilib qemu-user libgmp-dev:i386 libgtest-dev:i386 pkg-config

build=$root/build/i686
rm -rf "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/linux-i686.cmake"
cmake --build "$build" -j"$(nproc)"

# An ELF file's fifth byte is its class: 1 for 32-bit programs.
for program in "$build/factpow" "$build/tests/number_tests"; do
  [ "$(od -An -tu1 -j4 -N1 "$program" | tr -d ' ')" = 1 ] ||
    { echo "FAIL: $program is not a 32-bit program" >&2; exit 1; }
done

ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
echo "i686-check: all passed"
