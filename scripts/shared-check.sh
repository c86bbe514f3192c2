#!/usr/bin/env bash
# Builds the library as a shared library (BUILD_SHARED_LIBS=ON) and runs
# every test against it: the program and the test suites link libfactpow.so,
# and the install test checks the installed .so, its links and a consumer.
# Everything it creates lives under build/shared.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh cmake g++ make python3 libgtest-dev libgmp-dev pkg-config
build=build/shared
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
cmake --build "$build" -j"$(nproc)"
# The library really is shared, and the program uses it.
[ -e "$build/libfactpow.so" ] || { echo "FAIL: no libfactpow.so in $build" >&2; exit 1; }
ldd "$build/factpow" | grep -q 'libfactpow\.so' || { echo "FAIL: factpow does not use libfactpow.so" >&2; exit 1; }
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
echo "shared-check: all passed"
