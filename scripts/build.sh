#!/usr/bin/env bash
# Configures (once) and builds Quorvel with Ninja in a build folder outside the sources.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVEL_BUILD:-$src/../build-$(basename "$src")}
# Everything but the build folder's path goes to standard error, so that callers can take the path from standard output.
{
  bash "$src/scripts/install-deps.sh"
  [ -f "$build/build.ninja" ] || cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" "$@"
} >&2
echo "$build"
