#!/usr/bin/env bash
# Runs the README's shell blocks as a reader would: each block fenced as `sh` runs in the sources' folder and must exit
# with 0; blocks fenced as `sh by-hand` (a display, root, LibreOffice, the network or a long time) must at least parse.
# No block may name a build folder of one clone (../build-main): the commands must work from a clone in any folder.
# Usage: tests/readme_commands.sh README.md   (QUORVEL_BUILD names the build folder that scripts/build.sh uses)
set -euo pipefail
readme=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
cd "$(dirname "$readme")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Splits the README into one file per shell block: NUMBER.run or NUMBER.by-hand, each starting with its line number.
awk -v out="$scratch" '
  /^```/ && !inside {
    info = substr($0, 4)
    if (info == "sh") kind = "run"; else if (info == "sh by-hand") kind = "by-hand"; else kind = ""
    inside = 1; count++; file = out "/" count "." kind
    if (kind != "") printf "# README.md line %d\n", NR > file
    next
  }
  /^```/ && inside { inside = 0; if (kind != "") close(file); next }
  inside && kind != "" { print > file }
' "$readme"

failed=0
blocks=0
for block in "$scratch"/*.run "$scratch"/*.by-hand; do
  [ -e "$block" ] || continue
  blocks=$((blocks + 1))
  where=$(head -n 1 "$block" | sed 's/^# //')
  if grep -q 'build-main' "$block"; then
    echo "$where: names ../build-main, which only one clone has"
    failed=1
  fi
  if ! bash -n "$block"; then
    echo "$where: the block does not parse"
    failed=1
    continue
  fi
  [[ $block == *.run ]] || continue
  echo "== $where"
  if ! (cd "$(dirname "$readme")" && bash -euo pipefail "$block"); then
    echo "$where: the block failed"
    failed=1
  fi
done
[ $blocks -gt 0 ] || { echo "no shell block found in $readme"; exit 1; }
exit $failed
