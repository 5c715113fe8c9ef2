#!/usr/bin/env bash
# Builds Quorvel with its tests and runs the whole test suite.
set -euo pipefail
build=$(bash "$(dirname "$0")/build.sh" | tail -n 1)
export QT_QPA_PLATFORM=offscreen
cd "$build" && ctest --output-on-failure -j2 --timeout 300
