#!/usr/bin/env bash
# BibTeX benchmark: builds ~100,000 real entries, times quorvel-cli import-bib (with the database save) and
# export-bib, and the same file read by bibtool and by a small reader over libbtparse. Prints the figures, then the
# import's phases (read, reader, the save's parts) from bench_bibimport.
# Usage: bash bench/bench_bibtex.sh [BUILD_FOLDER] [ENTRIES]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-${QUORVEL_BUILD:-$here/../../build-$(basename "$(dirname "$here")")}}"
entries="${2:-100000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Benchmark-only packages: bibtool, the other reader timed, and GNU time (the rest comes with the project).
bash "$here/../scripts/install-deps.sh" bibtool time >/dev/null

cmake --build "$build" --target quorvel-cli bench_bibimport >/dev/null
cli="$build/src/cli/quorvel-cli"
cc -O2 -o "$work/btparse_count" "$here/btparse_count.c" -lbtparse

bibs=/usr/share/texlive/texmf-dist/bibtex/bib/beebe
python3 "$here/make_big_bib.py" "$entries" "$work/big.bib" \
  "$bibs/tugboat.bib" "$bibs/typeset.bib" "$bibs/font.bib" "$bibs/texbook3.bib" "$bibs/printing-history.bib"
size_mb=$(( $(stat -c %s "$work/big.bib") / 1000000 ))
echo "file: $entries entries, $size_mb MB"

measure() { # label, command...
  local label="$1"; shift
  /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/out.txt" 2>"$work/err.txt" || { echo "$label failed"; cat "$work/err.txt"; return; }
  local wall cpu rss
  wall=$(grep 'Elapsed (wall clock)' "$work/time.txt" | awk '{print $NF}')
  # processor time (user + system): steadier than wall time on a busy machine
  cpu=$(awk -F': ' '/User time|System time/ {sum += $2} END {printf "%.2f", sum}' "$work/time.txt")
  rss=$(grep 'Maximum resident set size' "$work/time.txt" | awk '{print $NF}')
  printf '%-34s %10s s  %6s s cpu  %6d MB peak   %s\n' "$label" "$wall" "$cpu" $(( rss / 1024 )) "$(head -c 100 "$work/out.txt" | head -1)"
}

mkdir -p "$work/db"
measure "btparse (reference reader)" "$work/btparse_count" "$work/big.bib"
measure "quorvel-cli import-bib (with save)" "$cli" import-bib "$work/db/refs.qvd" "$work/big.bib"
measure "quorvel-cli export-bib" "$cli" export-bib "$work/db/refs.qvd" "$work/out.bib"
# bibtool takes minutes where the others take seconds: BENCH_BIBTOOL=0 leaves it out.
if [ "${BENCH_BIBTOOL:-1}" != 0 ]; then
  measure "bibtool (read and write)" bibtool -q -i "$work/big.bib" -o "$work/bibtool.bib"
fi
echo "import phases (processor time):"
"$build/bench/bench_bibimport" "$work/big.bib" | sed 's/^/  /'
