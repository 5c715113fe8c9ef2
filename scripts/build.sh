#!/usr/bin/env bash
# Configures (once) and builds Quorvel with Ninja in a build folder outside the sources.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVEL_BUILD:-$src/../build-$(basename "$src")}
bash "$src/scripts/install-deps.sh"
[ -f "$build/build.ninja" ] || cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" "$@"
echo "$build"
