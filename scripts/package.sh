#!/usr/bin/env bash
# Builds the Debian package of Quorvel in the build folder (reusing what is built there) and prints its path:
# ../build-<folder>/quorvel_<version>_amd64.deb.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$(bash "$src/scripts/build.sh" --target quorvel quorvel-cli gzipped_documents | tail -n 1)" && pwd)
(cd "$build" && cpack -G DEB >&2)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/quorvel_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "cpack did not write $deb" >&2; exit 1; }
echo "$deb"
