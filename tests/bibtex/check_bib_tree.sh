#!/usr/bin/env bash
# Imports every .bib file that Debian's TeX packages ship, with quorvel-cli, and prints the files where it fails:
# a crash or hang, a record count other than libbtparse's count of regular entries (files libbtparse reads without
# an error), or records that change on export followed by import. Exits 1 when any file is listed.
# Usage: [VERBOSE=1] bash tests/bibtex/check_bib_tree.sh [BUILD_FOLDER] [FILE.bib|FILE.bib.gz ...]
# VERBOSE also lists the files libbtparse finds errors in and shows the start of each round-trip difference.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_root="$(cd "$here/../.." && pwd)"
build="${1:-${QUORVEL_BUILD:-$source_root/../build-$(basename "$source_root")}}"
shift || true
cli="$build/src/cli/quorvel-cli"
[ -x "$cli" ] || { echo "no quorvel-cli in $build (build the target quorvel-cli first)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/btparse_count" "$source_root/bench/btparse_count.c" -lbtparse || exit 2

if [ $# -gt 0 ]; then
  files=("$@")
else
  # The packages' bibtex/bib trees and the example files in their documentation.
  mapfile -t files < <(dpkg -L texlive-base texlive-bibtex-extra texlive-publishers 2>/dev/null |
    grep -E '\.bib(\.gz)?$' | sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done)
fi
[ ${#files[@]} -gt 0 ] || { echo "no .bib files found (scripts/install-deps.sh installs the TeX packages)" >&2; exit 2; }

# Every record as a JSON line, without the change date, which the import stamps.
records() { "$cli" dump "$1" | sed -E 's/"Datum":"[^"]*",?//; s/,\}$/}/'; }

# Counts and prints a crash (a signal) or a hang (the timeout) of a step; stops the check when the tool cannot run.
failed() { # status, file, step
  if [ "$1" -eq 124 ] || [ "$1" -gt 128 ]; then
    crashes=$((crashes + 1))
    echo "CRASH   $2 ($3: $([ "$1" -eq 124 ] && echo 'no end after 120 s' || echo "signal $(($1 - 128))"))"
    return 0
  fi
  [ "$1" -lt 125 ] || { echo "$cli cannot run (exit $1)" >&2; exit 2; }
  return 1
}

crashes=0; mismatches=0; differences=0; unchecked=0; uncounted=0
for file in "${files[@]}"; do
  run="$work/run"; rm -rf "$run"; mkdir -p "$run/first" "$run/second"
  bib="$run/input.bib"
  case "$file" in *.gz) gzip -dc "$file" >"$bib" ;; *) cp "$file" "$bib" ;; esac

  timeout 120 "$cli" import-bib "$run/first/refs.qvd" "$bib" >"$run/import.out" 2>"$run/import.err"
  status=$?
  if failed "$status" "$file" import; then continue; fi
  if [ $status -ne 0 ]; then
    # A file the import refuses (no line end at all) has nothing to compare.
    unchecked=$((unchecked + 1))
    continue
  fi
  ours=$("$cli" dump "$run/first/refs.qvd" | wc -l)

  "$work/btparse_count" "$bib" >"$run/btparse.out" 2>"$run/btparse.err"
  read -r theirs _ faulty _ <"$run/btparse.out"
  if [ "${faulty:-1}" != 0 ] || grep -q 'error' "$run/btparse.err"; then
    uncounted=$((uncounted + 1))
    [ -n "${VERBOSE:-}" ] && echo "BTERROR $file: $ours records, libbtparse $theirs entries with errors"
  elif [ "$ours" != "$theirs" ]; then
    mismatches=$((mismatches + 1))
    echo "COUNT   $file: $ours records, libbtparse $theirs entries"
  fi

  timeout 120 "$cli" export-bib "$run/first/refs.qvd" "$run/exported.bib" >/dev/null 2>"$run/export.err"
  status=$?
  if failed "$status" "$file" export; then continue; fi
  if [ $status -ne 0 ]; then
    echo "EXPORT  $file (exit $status)"
    differences=$((differences + 1))
    continue
  fi
  timeout 120 "$cli" import-bib "$run/second/refs.qvd" "$run/exported.bib" >/dev/null 2>&1
  status=$?
  if failed "$status" "$file" "import of the export"; then continue; fi
  if ! diff <(records "$run/first/refs.qvd") <(records "$run/second/refs.qvd") >"$run/records.diff"; then
    differences=$((differences + 1))
    echo "ROUND   $file: $(grep -c '^<' "$run/records.diff") records change on export and import"
    [ -n "${VERBOSE:-}" ] && head -c 2000 "$run/records.diff"
  fi
done

echo "${#files[@]} files: $crashes crashes, $mismatches count mismatches ($uncounted files not counted: libbtparse reports errors)," \
  "$differences round-trip differences, $unchecked not imported"
[ $crashes -eq 0 ] && [ $mismatches -eq 0 ] && [ $differences -eq 0 ]
