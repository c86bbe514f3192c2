#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing.
# A package of another architecture (libgmp-dev:i386) has that architecture
# added to dpkg first. When another apt or dpkg holds the package database
# (a freshly booted Debian runs its daily updates), it waits up to ten minutes
# for the lock instead of failing.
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
apt=($sudo apt-get -o DPkg::Lock::Timeout=600)
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
