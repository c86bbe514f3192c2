#!/usr/bin/env bash
# Builds the program and its tests for 32-bit x86 Linux (g++ -m32) and runs
# every test under QEMU's user-mode emulator, qemu-i386: the GoogleTest suites
# (the GMP agreement suite included) and the end-to-end, hostile-input and
# terminal drivers. A 32-bit build shares the data model of 32-bit Windows
# (32-bit long, pointers and size_t) and, like every x86 build, carries the
# AVX2 kernels beside their portable twins and chooses at run time. So the
# tests run twice, on two emulated processors:
#   - QEMU's "max" model, which has AVX2: the program takes the AVX2 kernels,
#     and the method suites also check their portable twins;
#   - a Pentium II, with no AVX2 and no SSE at all (QEMU faults on any SSE
#     instruction for it): the program takes the portable kernels, and nothing
#     in the portable build may need more than the baseline processor.
# Each pass checks that the program chose the kernels it expects there.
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

# Every test but the "huge" product, whose 2.3 GB does not fit a 32-bit
# process beside its operands.
echo "== every test on a processor with AVX2 (qemu-i386 -cpu max)"
QEMU_CPU=max FACTPOW_EXPECT_VECTOR_KERNELS=1 ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE huge

# The second pass leaves out what cannot differ between the two processors
# or was covered above: the method suites' "Vector" instances (the same
# portable twins again there), the checks that run no 32-bit code (install,
# warnings, symbols), and three long checks of input handling and memory
# bounds (about 4 minutes of emulated time), whose kernels the first pass ran
# both ways.
echo "== the tests again on a processor without AVX2 or SSE (qemu-i386 -cpu pentium2)"
QEMU_CPU=pentium2 FACTPOW_EXPECT_VECTOR_KERNELS=0 ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE huge \
  -E '/Vector( |$)|^(install_and_consume|nodiscard_warnings|exported_symbols|hostile_input)$|^WorkingMemory\.RadixPowersKeptWithinTheirBound$|^Dialogue\.RejectsAnN3TokenLongerThan4GiB$'
echo "== instructions of the 400/300 report against a 32-bit GMP program's"
bench/count_i386.sh --build "$build" --check 0.15
echo "i686-check: all passed"
