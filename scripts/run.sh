#!/usr/bin/env bash
# Builds the program (no tests) and runs it on this terminal. The program
# writes its prompts in Big5; when standard output is a terminal whose
# locale is UTF-8, scripts/big5_terminal.py shows them as UTF-8 as they are
# written. Piped, redirected or on a Big5 terminal, the program's bytes pass
# unchanged. Either way the exit status is the program's own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh cmake g++ make python3 >&2
cmake -S . -B build/program -DCMAKE_BUILD_TYPE=Release -DFACTPOW_BUILD_TESTS=OFF >&2
cmake --build build/program -j"$(nproc)" >&2

locale=${LC_ALL:-${LC_CTYPE:-${LANG:-}}}  # the first one set decides, as in C
if [ -t 1 ] && [[ "$locale" =~ [Uu][Tt][Ff]-?8 ]]; then
  exec python3 scripts/big5_terminal.py build/program/factpow
fi
exec build/program/factpow
