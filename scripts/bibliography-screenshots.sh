#!/usr/bin/env bash
# Makes the README's pictures of the bibliography files: the RTF of 100 records as LibreOffice renders it and the
# HTML as chromium shows it (both checked on the way by the real-readers test).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(bash "$src/scripts/build.sh" --target quorvel-cli)
missing=()
for p in poppler-utils libreoffice-writer-nogui chromium; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
fi
python3 "$src/tests/biblio/real_readers.py" "$build/src/cli/quorvel-cli" "$src/docs/screenshots"
