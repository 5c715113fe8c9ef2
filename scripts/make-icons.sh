#!/usr/bin/env bash
# Draws the PNG icons of the desktop's usual sizes from the SVG icon, into resources/desktop/icons/.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
bash "$src/scripts/install-deps.sh" >&2
mkdir -p "$src/resources/desktop/icons"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" -o "$src/resources/desktop/icons/quorvel-$size.png" "$src/resources/desktop/quorvel.svg"
done
