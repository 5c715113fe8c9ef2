#!/usr/bin/env bash
# Builds the Debian package in the build folder and checks it as Debian does (lintian, desktop-file-validate,
# appstreamcli), then installs it, runs the installed programs once and removes it again. The install needs root or
# sudo without a password; without either it is skipped with a message.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
deb=$(bash "$src/scripts/package.sh")
desktop=$src/resources/desktop
echo "checking $deb"

lintian --fail-on error "$deb"
desktop-file-validate "$desktop/org.quorvel.Quorvel.desktop"
appstreamcli validate --no-net "$desktop/org.quorvel.Quorvel.metainfo.xml"

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
  else
    echo "not root and no sudo without a password: the install of $deb is not checked"
    exit 0
  fi
fi
if dpkg-query -W -f='${Status}' quorvel 2>/dev/null | grep -q 'install ok installed'; then
  echo "quorvel is installed already: the install of $deb is not checked, so as not to remove it afterwards"
  exit 0
fi

work=$(mktemp -d /tmp/quorvel-package.XXXXXX)
installed() { dpkg-query -W -f='${Status}' quorvel 2>/dev/null | grep -q 'install ok installed'; }
remove() { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq quorvel >/dev/null; }
cleanup() {
  if installed; then remove || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "$deb" >/dev/null

version=$(dpkg-deb -f "$deb" Version)
[ "$(/usr/bin/quorvel-cli --version)" = "quorvel-cli $version" ] || { echo "quorvel-cli --version is not $version"; exit 1; }
for language in de en fr es; do
  [ -f "/usr/share/quorvel/help/$language/index.html" ] || { echo "no help page for $language"; exit 1; }
done
man -w quorvel-cli >/dev/null

bib=$(kpsewhich xampl.bib 2>/dev/null || echo /usr/share/texlive/texmf-dist/bibtex/bib/base/xampl.bib)
cp "$bib" "$work/xampl.bib"
export QUORVEL_HOME=$work
read_count=$(/usr/bin/quorvel-cli import-bib "$work/refs.qvd" "$work/xampl.bib" 2>/dev/null | sed 's/ entries read.*//')
written=$(/usr/bin/quorvel-cli export-bib "$work/refs.qvd" "$work/out.bib" | sed 's/ records written.*//')
[ "$read_count" -gt 0 ] && [ "$read_count" = "$written" ] || { echo "$read_count entries read, $written written"; exit 1; }
grep -qi '^@book{whole-set,' "$work/out.bib" || { echo "the exported file lacks the entry whole-set"; exit 1; }

bash "$src/tests/app/start_once.sh" /usr/bin/quorvel
remove
[ ! -e /usr/bin/quorvel ] || { echo "/usr/bin/quorvel is still there after the removal"; exit 1; }
echo "the package installs, runs and removes cleanly"
