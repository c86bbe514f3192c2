#!/usr/bin/env bash
# Builds everything unoptimised with GCC (CMAKE_BUILD_TYPE=Debug), as a user
# debugging their own program builds the library, and runs every test: the
# vector kernels must compile without the optimiser's constant folding, and
# code that works only through inlining or by luck of optimisation shows up.
# Everything it creates lives under build/debug.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh cmake g++ make python3 libgtest-dev libgmp-dev pkg-config libfmt-dev
build=build/debug
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
cmake --build "$build" -j"$(nproc)"
# The "huge" product (2.3 GB, seconds optimised) would take many minutes
# unoptimised; its code runs here in the method suites' shorter forced shapes.
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE huge
echo "debug-check: all passed"
