#!/usr/bin/env bash
# Runs the shipped 32-bit Windows program, factpow.exe from the win32 archive
# that scripts/windows-check.sh packs and unpacks, under 32-bit Wine on every
# dialogue case of tests/end_to_end.py (expected output from Python's
# integers; among them the full 400/300 report, a small report written out
# by hand, rejected entries then valid ones, n1, n2 and n3 at their limits,
# input ending before the last entry, and each case again with CR LF input).
# Every byte the program writes and its exit status are checked, on two
# processors: the program carries AVX2 kernels and portable twins and
# chooses at run time, so the cases run once where qemu-i386 emulates its
# "max" processor (AVX2: the AVX2 kernels) and once on a Pentium II (no
# AVX2 and no SSE: the portable kernels, and QEMU faults on any instruction
# the oldest processor the program supports lacks). QEMU_CPU chooses the
# model; a probe checks that it reaches the 32-bit programs started.
#
# Where the kernel cannot start 32-bit programs, scripts/i386-binfmt.sh hands
# them to qemu-i386-static. Wine's preloader (wine32-preloader) reserves the
# program's address space in a few fixed mappings; without it Wine probes for
# free space, which under qemu takes a minute or more per program started
# (and setting up a prefix starts about ten), against seconds with it.
# The cases run side by side, one per processor.
# If 32-bit Wine cannot be installed, set up or started, the check fails: it
# never passes without having run the program.
# Everything it creates lives under build/wine32.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/wine32

not_run() {  # not_run REASON: fail, saying loudly that the program was not run
  echo "!! FAIL: $1" >&2
  echo "!! The 32-bit Windows program was NOT checked." >&2
  exit 1
}
stop_wine() {  # ends this prefix's server and every program started in it
  "$wineserver" -k >/dev/null 2>&1 || true
  # Programs whose server crashed wait for it forever: Wine's programs that
  # carry this prefix in their environment.
  local process pids=()
  for process in /proc/[0-9]*; do
    grep -qzF "$wine" "$process/cmdline" 2>/dev/null &&
      grep -qxzF "WINEPREFIX=$WINEPREFIX" "$process/environ" 2>/dev/null &&
      pids+=("${process#/proc/}")
  done
  [ ${#pids[@]} -eq 0 ] || kill -9 "${pids[@]}" 2>/dev/null || true
}
finish() {
  local status=$?
  stop_wine
  [ "$status" -eq 0 ] || echo "!! wine32-check FAILED (logs in $out)" >&2
}

exes=(build/windows/packages/unpacked/factpow-*-win32/factpow.exe)
[ ${#exes[@]} -eq 1 ] && [ -f "${exes[0]}" ] ||
  not_run "no single unpacked win32 archive under build/windows/packages/unpacked; run scripts/windows-check.sh first"
exe=$root/${exes[0]}

scripts/install-deps.sh python3 wine32:i386 wine32-preloader:i386 ||
  not_run "32-bit Wine (packages wine32:i386, wine32-preloader:i386) could not be installed"
scripts/i386-binfmt.sh || not_run "this machine cannot start 32-bit x86 programs, natively or under qemu-i386"

# The 32-bit loader; the wineserver script starts the native 64-bit server,
# which serves 32-bit programs as well.
wine=/usr/lib/wine/wine
wineserver=/usr/lib/wine/wineserver
# A prefix made before wine32 was installed lacks the 32-bit system, so every
# run gets a fresh one.
export WINEPREFIX=$out/wineprefix WINEDEBUG=-all WINEARCH=win32
# No Mono or Gecko download prompts; no display, no home directory use. Some
# of Wine's background services crash under qemu (not the program tested);
# without a debugger to start, such a crash ends that service at once.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export HOME=$out/home XDG_CACHE_HOME=$out/home/.cache XDG_CONFIG_HOME=$out/home/.config
export XDG_DATA_HOME=$out/home/.local/share
unset DISPLAY WAYLAND_DISPLAY
rm -rf "$out"
mkdir -p "$HOME"
ulimit -c 0  # no core files from the services that crash under qemu
trap finish EXIT

set_up_prefix() {  # set_up_prefix LOG: a fresh prefix, its server and services running
  rm -rf "$WINEPREFIX"
  timeout 300 "$wine" wineboot --init </dev/null >"$1" 2>&1 || return 1
  # The prefix is complete once its server has saved it and quit.
  timeout 120 "$wineserver" -w || return 1
  [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ] || return 1
  # One server, and the background services, alive for all runs (as in
  # scripts/windows-check.sh: services a test run started would hold its
  # pipes).
  "$wineserver" -p
  timeout 300 "$wine" wineboot </dev/null >>"$1" 2>&1
}

# The prefix is set up, and the first pass runs, on qemu's "max" processor.
export QEMU_CPU=max

echo "== 32-bit Wine prefix"
start=$SECONDS
# Under qemu, Wine's own server now and then crashes while a prefix is set up
# and the setup waits for it forever; a second or third attempt goes through.
for attempt in 1 2 3; do
  log=$out/wineboot-$attempt.log
  set_up_prefix "$log" && break
  echo "!! attempt $attempt to set up $WINEPREFIX failed; its log:"
  sed 's/^/    /' "$log"
  stop_wine
  [ "$attempt" -lt 3 ] || not_run "32-bit Wine could not set up $WINEPREFIX in three attempts"
done
echo "prefix ready in $((SECONDS - start)) s (attempt $attempt)"

# The probe: a 32-bit program whose exit status says whether the processor
# it finds has AVX2 (GCC's own check, not the program's).
probe=$out/avx2-probe
printf '%s\n' 'int main(void) { return __builtin_cpu_supports("avx2") ? 0 : 1; }' >"$probe.c"
gcc -m32 -static -O2 -o "$probe" "$probe.c"
has_avx2() { "$probe"; }  # has_avx2: under the QEMU_CPU in force

restart_session() {  # restart_session LOG: a new server and services, on the QEMU_CPU in force
  # Under qemu a Wine session's processes must all see one processor:
  # programs started on a Pentium II by a session begun on "max" fail at
  # once (exit status 29).
  stop_wine
  "$wineserver" -p
  timeout 300 "$wine" wineboot </dev/null >>"$1" 2>&1
}

run_cases() {  # run_cases NAME: every case on the processor QEMU_CPU names
  echo "== $exe under 32-bit Wine, $1"
  start=$SECONDS
  python3 tests/end_to_end.py --windows --jobs "$(nproc)" "$wine" "$exe"
  echo "cases done in $((SECONDS - start)) s"
}

if has_avx2; then
  run_cases "on a processor with AVX2 (QEMU_CPU=max): the AVX2 kernels"
else
  # A machine that runs 32-bit programs itself, on a processor without AVX2.
  run_cases "on this machine's processor, which lacks AVX2: the portable kernels"
fi
export QEMU_CPU=pentium2
if has_avx2; then
  # The kernel runs 32-bit programs natively: no emulator to ask for
  # another processor.
  echo "!! NOTE: 32-bit programs run natively here, on a processor with AVX2; the cases"
  echo "!! on a processor without AVX2 (the portable kernels) were NOT run"
else
  restart_session "$out/wineboot-pentium2.log" || not_run "32-bit Wine could not start on a Pentium II"
  run_cases "on a Pentium II (QEMU_CPU=pentium2): the portable kernels"
fi
echo "wine32-check: all passed"
