#!/usr/bin/env bash
# Builds the API reference from the public headers' `///` comments with
# Doxygen (docs/Doxyfile) into build/docs/html. Any Doxygen warning fails it,
# an undocumented public declaration included, so the reference cannot fall
# behind the headers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh doxygen
# The version shown is the project's own, read from CMakeLists.txt.
FACTPOW_VERSION=$(sed -n 's/^project(factpow VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
export FACTPOW_VERSION
rm -rf build/docs
mkdir -p build/docs
doxygen docs/Doxyfile
echo "docs: the API reference is build/docs/html/index.html"
