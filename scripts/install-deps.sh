#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing.
# A package of another architecture (libgmp-dev:i386) has that architecture
# added to dpkg first. When another apt or dpkg holds its locks (a freshly
# booted Debian runs its daily updates), it waits up to ten minutes for them
# instead of failing.
# Usage: scripts/install-deps.sh PACKAGE...
set -euo pipefail
missing=()
for package in "$@"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
for package in "${missing[@]}"; do
  case "$package" in
    *:*) architecture=${package##*:}
      if [ "$architecture" != "$(dpkg --print-architecture)" ] &&
          ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
        $sudo dpkg --add-architecture "$architecture"
      fi ;;
  esac
done
# apt-get itself waits for dpkg's lock (DPkg::Lock::Timeout), but fails at
# once on the locks of the package lists and of the download directory.
apt_get() {  # apt_get ARG...: apt-get, retried while another apt holds a lock
  local deadline=$((SECONDS + 600)) output
  until output=$($sudo apt-get -o DPkg::Lock::Timeout=600 "$@" 2>&1); do
    if ! grep -q 'Could not get lock' <<<"$output" || [ "$SECONDS" -ge "$deadline" ]; then
      printf '%s\n' "$output" >&2
      return 1
    fi
    echo "install-deps: another apt or dpkg holds its lock; waiting" >&2
    sleep 5
  done
  printf '%s\n' "$output"
}
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
