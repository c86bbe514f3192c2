#!/usr/bin/env bash
# Builds the program (no tests) and runs it on this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh cmake g++ make >&2
cmake -S . -B build/program -DCMAKE_BUILD_TYPE=Release -DFACTPOW_BUILD_TESTS=OFF >&2
cmake --build build/program -j"$(nproc)" >&2
exec build/program/factpow
