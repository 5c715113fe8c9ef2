#!/usr/bin/env bash
# Builds every layer, quorvel-cli, the tests and the fuzz replays with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own beside the normal one, and runs the whole suite there.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVEL_SANITIZE_BUILD:-$src/../build-$(basename "$src")-asan}
{
  bash "$src/scripts/install-deps.sh"
  [ -f "$build/build.ninja" ] || cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON
  cmake --build "$build" --target quorvel_checks
} >&2
supp=$src/tests/sanitizers
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:print_stacktrace=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp
export LSAN_OPTIONS=suppressions=$supp/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen
cd "$build" && ctest --output-on-failure -j2 --timeout 900
