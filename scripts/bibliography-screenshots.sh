#!/usr/bin/env bash
# Makes the README's pictures of the bibliography files: the RTF of 100 records as LibreOffice renders it and the
# HTML as chromium shows it (both checked on the way by the real-readers test).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(bash "$src/scripts/build.sh" --target quorvel-cli)
bash "$src/scripts/install-deps.sh" poppler-utils >&2
python3 "$src/tests/biblio/real_readers.py" "$build/src/cli/quorvel-cli" "$src/docs/screenshots"
