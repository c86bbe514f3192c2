#!/usr/bin/env bash
# Builds the benchmarks and runs them: the whole-program comparison of
# factpow with the GMP-based peer, then the micro-benchmarks.
# Usage: scripts/bench.sh [RUNS]   (alternating runs per input, default 21)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh cmake g++ make python3 time libbenchmark-dev libgmp-dev libboost-dev
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DFACTPOW_BUILD_TESTS=OFF -DFACTPOW_BUILD_BENCH=ON
cmake --build build/bench -j"$(nproc)"
python3 bench/compare.py build/bench/factpow build/bench/bench/gmp_factpow --runs "${1:-21}"
build/bench/bench/number_bench --benchmark_filter='BM_(Multiply|Square|GmpMultiply|DivideByWord|ModuloByWord)/'
python3 bench/ratios.py build/bench/bench/number_bench
