#!/usr/bin/env bash
# Builds the library as a shared library (BUILD_SHARED_LIBS=ON) and runs
# every test against it: the program and the test suites link libnumber.so,
# and the install test checks the installed .so, its links and a consumer.
# Everything it creates lives under build/shared.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh cmake g++ make python3 libgtest-dev libgmp-dev
build=build/shared
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
cmake --build "$build" -j"$(nproc)"
# The library really is shared, and the program uses it.
[ -e "$build/libnumber.so" ] || { echo "FAIL: no libnumber.so in $build" >&2; exit 1; }
ldd "$build/factpow" | grep -q 'libnumber\.so' || { echo "FAIL: factpow does not use libnumber.so" >&2; exit 1; }
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
echo "shared-check: all passed"
