#!/usr/bin/env bash
# Remakes the plots of docs/performance.md: builds the benchmarks, runs
# bench/number_bench's products, divisions and hexadecimal text beside GMP
# (5 repetitions each, as JSON in build/bench/number_bench.json) and draws
# them with bench/plot.py into docs/img. Takes about five minutes; run it on
# a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh cmake g++ make python3-matplotlib libbenchmark-dev libgmp-dev
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DFACTPOW_BUILD_TESTS=OFF -DFACTPOW_BUILD_BENCH=ON
cmake --build build/bench -j"$(nproc)"
build/bench/bench/number_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_filter='^BM_(Gmp)?(Multiply|Square|Divide|PrintHex|ParseHex)/' \
  --benchmark_format=json --benchmark_out=build/bench/number_bench.json >/dev/null
# Debian's interpreter, which has the python3-matplotlib just installed.
/usr/bin/python3 bench/plot.py build/bench/number_bench.json --out docs/img
