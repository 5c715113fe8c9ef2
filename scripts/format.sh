#!/usr/bin/env bash
# Formats every C++ source of the repository with .clang-format; with --check it changes nothing and fails on the
# first file that is not formatted (the test suite runs it so).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = "--check" ] && mode=(--dry-run --Werror)
git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format --style=file "${mode[@]}"
