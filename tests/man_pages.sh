#!/usr/bin/env bash
# The manual pages render without a warning, have a NAME line the man index reads, name quorvel-cli's version and
# describe every command that quorvel-cli --help lists.
# Usage: tests/man_pages.sh QUORVEL_CLI MAN_FOLDER
set -euo pipefail
cli=$1
pages=$2
command -v man >/dev/null && command -v lexgrog >/dev/null || { echo "man-db is not installed"; exit 77; }
failed=0
fail() { echo "$1"; failed=1; }

version=$("$cli" --version | sed -n 's/^quorvel-cli //p')
for page in "$pages/quorvel.1" "$pages/quorvel-cli.1"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
  lexgrog "$page" >/dev/null || fail "$page: no NAME line that lexgrog reads"
  grep -q "^\.TH .* \"Quorvel $version\"" "$page" || fail "$page: the heading does not name version $version"
done

commands=$("$cli" --help | sed -n '/^Commands:/,/^$/p' | awk 'NF > 1 { print $1 }')
[ -n "$commands" ] || fail "quorvel-cli --help lists no command"
for command in $commands; do
  grep -Eq "^\.BI? \"?$command[ \"]" "$pages/quorvel-cli.1" || fail "quorvel-cli.1 does not describe $command"
done
exit $failed
