#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quorvel needs, and any extra packages named as
# arguments (scripts that need more, such as the benchmarks, call it so).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev
  zlib1g-dev
  texlive-base texlive-bibtex-extra  # ship xampl.bib and biblatex-examples.bib, which the BibTeX import test reads
  texlive-binaries                   # bibtex and kpsewhich: BibTeX itself reads the export in the tests
  texlive-latex-base                 # pdflatex over a document citing every exported entry in the tests
  texlive-publishers libbtparse-dev  # tests/bibtex/check_bib_tree.sh: every shipped .bib file, counted by libbtparse
  xvfb xauth
  libreoffice-writer-nogui chromium  # the real readers of the bibliography files in the tests
  libreoffice-dev libreoffice-dev-common  # cppumaker, the UNO headers and libraries the office layer is built on
  libxlsxwriter-dev                  # the list window's .xlsx export
  libreoffice-calc-nogui python3-openpyxl  # the real readers of the CSV and .xlsx exports in the tests
  clang-format                       # the format check of the test suite (scripts/format.sh --check)
  pandoc bibutils                    # the real readers of the CSL JSON and RIS exports in the tests
  man-db                             # the manual pages' check in the tests (man, lexgrog)
  lintian desktop-file-utils appstream  # scripts/check-package.sh: the package checked as Debian checks it
  librsvg2-bin                       # scripts/make-icons.sh: the PNG icons drawn from the SVG one
  libpq-dev                          # the shared library on a PostgreSQL server
  postgresql                         # tests/pg/pg_server.sh: the server the shared-library tests start
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
