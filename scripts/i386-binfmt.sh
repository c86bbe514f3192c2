#!/usr/bin/env bash
# Makes sure this machine can start 32-bit x86 Linux programs, which 32-bit
# Wine is. A kernel with IA-32 emulation runs them itself; one without it
# (some virtual machines turn it off: execve returns "Exec format error")
# gets a binfmt_misc entry that hands every 32-bit x86 ELF program to
# qemu-i386-static. Registering needs root (sudo otherwise). The entry lasts
# until the next boot and applies to the whole machine.
# Fails, saying why, if 32-bit programs still cannot be started.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh gcc-multilib

binfmt=/proc/sys/fs/binfmt_misc
if [ -e "$binfmt/qemu-i386" ] && grep -qx enabled "$binfmt/qemu-i386"; then
  echo "i386-binfmt: 32-bit x86 programs run under $(sed -n 's/^interpreter //p' "$binfmt/qemu-i386") (entry qemu-i386)"
  exit 0
fi
probe_dir=build/i386-binfmt
mkdir -p "$probe_dir"
printf 'int main(void) { return 0; }\n' >"$probe_dir/probe.c"
gcc -m32 -static -o "$probe_dir/probe" "$probe_dir/probe.c"
if "$probe_dir/probe" 2>/dev/null; then
  echo "i386-binfmt: this kernel runs 32-bit x86 programs"
  exit 0
fi

echo "i386-binfmt: this kernel cannot run 32-bit x86 programs; registering qemu-i386-static with binfmt_misc"
scripts/install-deps.sh qemu-user-static
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
[ -e "$binfmt/register" ] || $sudo mount -t binfmt_misc binfmt_misc "$binfmt"
if [ -e "$binfmt/qemu-i386" ]; then
  echo "i386-binfmt: enabling the existing entry qemu-i386"
  echo 1 | $sudo tee "$binfmt/qemu-i386" >/dev/null
else
  # ELF header of a 32-bit little-endian i386 executable or shared object
  # (qemu's own pattern). Flag F opens the emulator now, so the entry also
  # works inside other mount namespaces.
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  echo ":qemu-i386:M::$magic:$mask:/usr/bin/qemu-i386-static:F" | $sudo tee "$binfmt/register" >/dev/null
fi
"$probe_dir/probe" ||
  { echo "FAIL: 32-bit x86 programs still cannot be started on this machine" >&2; exit 1; }
echo "i386-binfmt: 32-bit x86 programs now run under qemu-i386-static"
