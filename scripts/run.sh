#!/usr/bin/env bash
# Builds Quorvel and starts it.
set -euo pipefail
build=$(bash "$(dirname "$0")/build.sh" --target quorvel | tail -n 1)
exec "$build/src/app/quorvel" "$@"
