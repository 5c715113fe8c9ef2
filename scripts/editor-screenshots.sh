#!/usr/bin/env bash
# Imports TeX's own xampl.bib and pictures the record editor under Xvfb (article and book, English and German).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(bash "$src/scripts/build.sh" --target quorvel_editor_screenshot quorvel-cli | tail -n 1)
bib=$(kpsewhich xampl.bib 2>/dev/null || echo /usr/share/texlive/texmf-dist/bibtex/bib/base/xampl.bib)
out="$src/docs/screenshots"
mkdir -p "$out"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
"$build/src/cli/quorvel-cli" import-bib "$home/xampl.qvd" "$bib"
shoot() { # key language file
  QUORVEL_HOME="$home" xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/src/quorvel_editor_screenshot" "$home/xampl.qvd" "$1" "$2" "$out/$3"
}
shoot article-full 1000 editor-article.png
shoot article-full 0 editor-article-german.png
shoot book-full 1000 editor-book.png
shoot book-full 0 editor-book-german.png
echo "$out"
