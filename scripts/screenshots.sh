#!/usr/bin/env bash
# Starts the main window under Xvfb in each theme and saves the pictures shown in the README to docs/screenshots/.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(bash "$src/scripts/build.sh" --target quorvel_screenshot | tail -n 1)
out="$src/docs/screenshots"
mkdir -p "$out"
shoot() { # file style language page
  home=$(mktemp -d)
  QUORVEL_HOME="$home" xvfb-run -a -s "-screen 0 1600x1000x24" "$build/src/app/quorvel_screenshot" "$out/$1" "$2" "$3" "$4"
  rm -rf "$home"
}
shoot silver.png 0 1000 0
shoot blue-german.png 1 0 0
shoot dark.png 2 1000 4
shoot dark-file.png 2 1000 1
shoot dark-references-french.png 2 2000 3
echo "$out"
