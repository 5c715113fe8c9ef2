#!/usr/bin/env bash
# Bibliography benchmark: ~100,000 real BibTeX entries imported once, then quorvel-cli bibliography timed for HTML
# and RTF with the shipped style and first names (database load, rendering, writing). Prints the figures.
# Usage: bash bench/bench_bibliography.sh [BUILD_FOLDER] [ENTRIES]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-${QUORVEL_BUILD:-$here/../../build-$(basename "$(dirname "$here")")}}"
entries="${2:-100000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QUORVEL_HOME="$work/home"

cmake --build "$build" --target quorvel-cli >/dev/null
cli="$build/src/cli/quorvel-cli"
bibs=/usr/share/texlive/texmf-dist/bibtex/bib/beebe
python3 "$here/make_big_bib.py" "$entries" "$work/big.bib" \
  "$bibs/tugboat.bib" "$bibs/typeset.bib" "$bibs/font.bib" "$bibs/texbook3.bib" "$bibs/printing-history.bib"
"$cli" import-bib "$work/big.qvd" "$work/big.bib" >/dev/null

for format in html rtf; do
  python3 - "$cli" "$format" "$work" "$entries" <<'TIME'
import os, subprocess, sys, time
cli, form, work, entries = sys.argv[1:]
out = os.path.join(work, 'big.' + form)
start = time.perf_counter()
subprocess.run([cli, 'bibliography', '--format', form, '--first-names', os.path.join(work, 'big.qvd'), out],
               check=True, stdout=subprocess.DEVNULL)
print(f'{form:4} {time.perf_counter() - start:6.2f} s  {os.path.getsize(out) / 1048576:5.1f} MB  ({entries} records)')
TIME
done
