#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for a
# bounded time, starting from its committed seed corpus in fuzz/corpus/.
#
# Usage: scripts/fuzz.sh [NAME|all] [SECONDS]
#   scripts/fuzz.sh                 every fuzzer, 60 s each (what CI runs)
#   scripts/fuzz.sh text 3600       one fuzzer for an hour
# Fuzzers: text, bases, arithmetic, dialogue.
#
# Inputs the fuzzer finds interesting go to build/fuzz/corpus/NAME (the
# committed seeds are not touched); a crashing input is saved as
# build/fuzz/artifacts/NAME/crash-* and the script fails, printing how to
# replay it. The full fuzzer log is build/fuzz/logs/NAME.log.
set -euo pipefail
cd "$(dirname "$0")/.."
which="${1:-all}"
seconds="${2:-60}"
all=(text bases arithmetic dialogue)
if [ "$which" = all ]; then
  names=("${all[@]}")
else
  case " ${all[*]} " in *" $which "*) names=("$which") ;; *) echo "unknown fuzzer: $which (one of: ${all[*]})" >&2; exit 2 ;; esac
fi

scripts/install-deps.sh cmake make clang-14 libclang-rt-14-dev libgmp-dev
build=build/fuzz
mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DFACTPOW_FUZZ=ON -DFACTPOW_BUILD_TESTS=OFF >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$(nproc)" -- --quiet

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Largest input per fuzzer, in bytes: the text and arithmetic inputs cover a
# few thousand digits; the dialogue a few screens of typing.
declare -A max_len=([text]=3001 [bases]=3001 [arithmetic]=8192 [dialogue]=4096)

failed=()
for name in "${names[@]}"; do
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  log="$build/logs/$name.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  known=$(ls "$artifacts")  # reproducers kept from earlier runs
  status=0
  "$build/fuzz/fuzz_$name" "$corpus" "fuzz/corpus/$name" \
    -max_total_time="$seconds" -max_len="${max_len[$name]}" -timeout=120 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  echo "fuzz $name: ${runs:-?} executions in ${seconds}s, ${cov:-cov: ?}, corpus $(ls "$corpus" | wc -l) files, exit $status"
  crashes=$(ls "$artifacts" | grep -E '^(crash|leak|timeout|oom)-' | grep -vxF -e "$known" -e '' || true)
  if [ "$status" -ne 0 ] || [ -n "$crashes" ]; then
    echo "!! fuzz $name FAILED. Last lines of $log:"
    grep -v '^#[0-9]' "$log" | tail -40
    for file in $crashes; do
      echo "!! reproducer: $artifacts/$file   replay: $build/fuzz/fuzz_$name $artifacts/$file"
    done
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "FUZZING FOUND FAULTS in: ${failed[*]}" >&2
  exit 1
fi
