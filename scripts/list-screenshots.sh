#!/usr/bin/env bash
# Shows the list window under Xvfb and saves the README's pictures of it to docs/screenshots/.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(bash "$src/scripts/build.sh" --target quorvel_list_screenshot | tail -n 1)
out="$src/docs/screenshots"
mkdir -p "$out"
home=$(mktemp -d)
QUORVEL_HOME="$home" xvfb-run -a -s "-screen 0 1600x1000x24" "$build/src/app/quorvel_list_screenshot" \
  "$out/list-keywords.png" "$out/list-filtered.png"
rm -rf "$home"
echo "$out"
