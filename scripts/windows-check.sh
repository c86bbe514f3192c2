#!/usr/bin/env bash
# Cross-builds factpow.exe for 32-bit and 64-bit Windows with MinGW-w64 and
# checks both builds:
#   - the 32-bit build compiles and links without a single warning;
#   - each .exe imports only DLLs that every Windows has (it is linked
#     statically, so it runs on a bare system);
#   - cpack packs each build into factpow-VERSION-win32.zip / -win64.zip
#     (in build/windows/packages), holding exactly factpow.exe, README.txt
#     and LICENSE.txt; the packed .exe passes the checks above, carries a
#     version resource with the product name, version and licence, and both
#     texts have CR LF line ends;
#   - the 64-bit build passes the end-to-end suite under Wine. The 32-bit
#     build runs under 32-bit Wine in scripts/wine32-check.sh, from the
#     archive unpacked here.
# Everything it creates lives under build/windows; Wine gets a fresh prefix
# there and writes nothing to stderr or to $HOME.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh cmake make python3 binutils-mingw-w64-x86-64 \
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine64 unzip

out=$root/build/windows
mkdir -p "$out"

build() {  # build TARGET: configure and build from scratch, log to build-TARGET.log
  local target=$1 dir=$out/$1
  rm -rf "$dir"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DFACTPOW_BUILD_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-$target.cmake" >"$out/build-$target.log" 2>&1
  cmake --build "$dir" -j"$(nproc)" >>"$out/build-$target.log" 2>&1 ||
    { cat "$out/build-$target.log"; echo "FAIL: $target build" >&2; exit 1; }
}

check_imports() {  # check_imports EXE: only system DLLs may be imported
  local exe=$1 dlls others
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
  echo "$exe imports: $(echo $dlls)"
  others=$(echo "$dlls" | grep -viE '^(kernel32|msvcrt)\.dll$' || true)
  [ -z "$others" ] || { echo "FAIL: $exe needs DLLs a bare Windows lacks: $others" >&2; exit 1; }
}

check_version_resource() {  # check_version_resource EXE: what Explorer shows as its details
  local exe=$1 strings
  # The resource's strings are UTF-16, one per line: each name, then its value.
  x86_64-w64-mingw32-objcopy -O binary --only-section=.rsrc "$exe" "$out/rsrc.bin" ||
    { echo "FAIL: $exe has no resource section" >&2; exit 1; }
  strings=";$(strings -el "$out/rsrc.bin" | tr '\n' ';')"
  for pair in "ProductName;factpow;" "ProductVersion;$version;" "FileVersion;$version;" "LegalCopyright;*MIT License"; do
    # shellcheck disable=SC2053  # the last pair is a pattern
    [[ "$strings" == *";"$pair* ]] ||
      { echo "FAIL: the version resource of $exe lacks ${pair%%;*} (it holds: $strings)" >&2; exit 1; }
  done
}

check_crlf() {  # check_crlf FILE: every line ends in CR LF
  # Notepad before Windows 10 shows a file with bare LF line ends as one line.
  if grep -q $'[^\r]$' "$1" || grep -q '^$' "$1"; then
    echo "FAIL: $1 has line ends other than CR LF" >&2; exit 1
  fi
}

check_archive() {  # check_archive TARGET SYSTEM FORMAT: pack TARGET's build, check the zip
  local target=$1 name=factpow-$version-$2 format=$3 zip entries exe note licence
  (cd "$out/$target" && cpack -B "$out/packages") >"$out/package-$target.log" 2>&1 ||
    { cat "$out/package-$target.log"; echo "FAIL: cpack in $out/$target" >&2; exit 1; }
  zip=$out/packages/$name.zip
  entries=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
  [ "$entries" = "$name/LICENSE.txt $name/README.txt $name/factpow.exe " ] ||
    { echo "FAIL: $zip holds: $entries" >&2; exit 1; }
  unzip -q -o "$zip" -d "$packed"
  exe=$packed/$name/factpow.exe note=$packed/$name/README.txt licence=$packed/$name/LICENSE.txt
  x86_64-w64-mingw32-objdump -f "$exe" | grep -q "file format $format" ||
    { echo "FAIL: $exe is not a $format program" >&2; exit 1; }
  check_imports "$exe"
  check_version_resource "$exe"
  check_crlf "$note"
  check_crlf "$licence"
  grep -q 'chcp 950' "$note" || { echo "FAIL: $note does not say how to set code page 950" >&2; exit 1; }
  grep -q 'Big5' "$note" || { echo "FAIL: $note does not say the saved report begins in Big5" >&2; exit 1; }
  [ "$(tr -d '\r' <"$licence")" = "$(cat LICENSE)" ] ||
    { echo "FAIL: $licence is not LICENSE" >&2; exit 1; }
  echo "$zip: $entries"
}

echo "== Windows builds (MinGW-w64)"
for target in i686 x86_64; do build "$target"; done
if grep -i 'warning' "$out/build-i686.log"; then
  echo "FAIL: the 32-bit Windows build has warnings (full log: $out/build-i686.log)" >&2
  exit 1
fi

echo "== Windows archives (CPack)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/i686/CMakeCache.txt")
packed=$out/packages/unpacked
rm -rf "$out/packages"
check_archive i686 win32 pei-i386
check_archive x86_64 win64 pei-x86-64

echo "== end-to-end tests of the packed 64-bit program under Wine"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEPREFIX=$out/wineprefix WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko download prompts; no display, no home directory use.
export WINEDLLOVERRIDES="mscoree,mshtml="
export HOME=$out/home XDG_CACHE_HOME=$out/home/.cache XDG_CONFIG_HOME=$out/home/.config
export XDG_DATA_HOME=$out/home/.local/share
unset DISPLAY WAYLAND_DISPLAY
rm -rf "$WINEPREFIX" "$HOME"
mkdir -p "$HOME"
# Stop this prefix's wineserver (and any program it still runs) on the way out.
trap '"$wineserver" -k >/dev/null 2>&1 || true' EXIT
# The first start creates the prefix; do it once, before the tests.
"$wine" wineboot --init </dev/null >"$out/wineboot.log" 2>&1 ||
  { cat "$out/wineboot.log"; echo "FAIL: wine could not set up $WINEPREFIX" >&2; exit 1; }
"$wineserver" -w  # the prefix is complete once its server has saved it and quit
# Keep one server, and the background services the first program of a session
# starts, alive for all test runs. Started here, the services hold the log file
# as their stdout and stderr; started by a test run, they would hold its pipes
# open and the test would wait for them to quit.
"$wineserver" -p
"$wine" wineboot </dev/null >>"$out/wineboot.log" 2>&1
# The program as shipped: the stripped copy from the 64-bit archive.
python3 tests/end_to_end.py --windows "$wine" "$packed/factpow-$version-win64/factpow.exe"
echo "windows-check: all passed"
