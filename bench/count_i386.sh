#!/usr/bin/env bash
# Counts the guest instructions of the 32-bit x86 Linux program and of a
# 32-bit GMP program (bench/gmp_factpow.c, the same dialogue and report with
# GMP, linked statically as factpow is) under qemu-i386, with the counting
# plugin bench/qemu_insn_count.c, and prints a table. Each program's count is
# that of the 400/300 report (n3 = 999999999999) minus that of a 1/1/1 run,
# which takes its start-up and exit away. The program runs on two emulated
# processors: qemu's "max" (AVX2: the AVX2 kernels) and a Pentium II (the
# portable kernels); GMP on "max" (its fat build picks its best code for the
# processor). Every report must be byte for byte GMP's.
#
# Counts are exact and repeat from run to run; on 64-bit builds they tracked
# native time within about 10% for products and divisions.
#
# Usage: bench/count_i386.sh [--build DIR] [--check RATIO] [PROGRAM...]
#   --build DIR    the 32-bit build to count (default build/count-i386;
#                  configured with the 32-bit toolchain unless it already is)
#   --check RATIO  fail unless the program's count on "max" is at most RATIO
#                  times GMP's
#   PROGRAM...     more 32-bit programs to count beside it (another build of
#                  factpow, say), on "max" and on a Core Duo (SSE3, no AVX:
#                  where a build with an SSE2 baseline runs its portable
#                  kernels)
# Everything it creates lives under build/count-i386 (and DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build=$root/build/count-i386 check="" extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(realpath -m "$2"); shift 2 ;;
    --check) check=$2; shift 2 ;;
    *) extra+=("$(realpath "$1")"); shift ;;
  esac
done

scripts/install-deps.sh cmake make gcc g++-multilib qemu-user libgmp-dev:i386
work=$root/build/count-i386/counts
mkdir -p "$work"

# The plugin, for the host; qemu-i386 (not the static qemu-i386-static)
# loads it.
plugin=$work/libqemu_insn_count.so
gcc -O2 -Wall -Wextra -shared -fPIC -fvisibility=hidden -o "$plugin" bench/qemu_insn_count.c
qemu=$(command -v qemu-i386)

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFACTPOW_BUILD_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/linux-i686.cmake" >/dev/null
fi
cmake --build "$build" --target factpow -j"$(nproc)" >/dev/null
program=$build/factpow
gmp=$work/gmp_factpow
gcc -m32 -O2 -static -o "$gmp" bench/gmp_factpow.c -lgmp

count() {  # count CPU PROGRAM INPUT OUTPUT: instructions of one run
  local file=$work/count.txt
  rm -f "$file"
  printf '%s\n' $3 | "$qemu" -cpu "$1" -plugin "$plugin,out=$file" "$2" >"$4"
  cat "$file"
}

report=$work/report-gmp.txt
declare -A net
measure() {  # measure NAME CPU PROGRAM: count, check against GMP's report, print a row
  local big small output=$work/report.txt
  big=$(count "$2" "$3" "400 300 999999999999" "$output")
  [ "$3" = "$gmp" ] || cmp -s "$output" "$report" ||
    { echo "FAIL: $1 on $2 does not print GMP's report" >&2; exit 1; }
  small=$(count "$2" "$3" "1 1 1" /dev/null)
  net[$1/$2]=$((big - small))
  printf '| %s | %s | %s | %s | %s |' "$1" "$2" "$(millions "$big")" "$(millions "$small")" \
    "$(millions "${net[$1/$2]}")"
  [ -n "${net[gmp/max]:-}" ] && printf ' %s |' "$(ratio "${net[$1/$2]}" "${net[gmp/max]}")"
  echo
}
millions() { awk -v n="$1" 'BEGIN { printf "%.2f M", n / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

echo "Guest instructions under $($qemu --version | head -1)"
echo
echo "| 32-bit program | qemu -cpu | 400/300 report | 1/1/1 run | report minus 1/1/1 | vs GMP |"
echo "|---|---|---|---|---|---|"
measure gmp max "$gmp"
cp "$work/report.txt" "$report"
measure factpow max "$program"
measure factpow pentium2 "$program"
for other in "${extra[@]}"; do
  measure "$other" max "$other"
  measure "$other" coreduo "$other"
done

if [ -n "$check" ]; then
  awk -v a="${net[factpow/max]}" -v b="${net[gmp/max]}" -v r="$check" 'BEGIN { exit !(a <= r * b) }' ||
    { echo "FAIL: factpow's report takes more than $check times GMP's instructions" >&2; exit 1; }
  echo "count_i386: factpow's report takes at most $check times GMP's instructions"
fi
