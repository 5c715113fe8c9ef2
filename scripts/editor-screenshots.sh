#!/usr/bin/env bash
# Imports TeX's own xampl.bib and pictures the record editor under Xvfb as the single-record command opens it.
# Without arguments: the README's pictures in docs/screenshots. With --all FOLDER: every page in the four
# languages and the three themes on four common screens, to look through before a change of the editor lands.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(bash "$src/scripts/build.sh" --target quorvel_editor_screenshot quorvel-cli | tail -n 1)
bib=$(kpsewhich xampl.bib 2>/dev/null || echo /usr/share/texlive/texmf-dist/bibtex/bib/base/xampl.bib)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
"$build/src/cli/quorvel-cli" import-bib "$home/xampl.qvd" "$bib" >/dev/null

# Optional fields of the pictures of the fourth page, with the record's values.
optional="Signatur=QA 76.9 K56;Standort=Regal 3, Fach 2;Leihe=an B. Meier"

# shoot SCREEN: reads lines "key language page style picture" and pictures each on a screen of that size;
# pictures of the fourth page show optional fields.
shoot() {
  QUORVEL_HOME="$home" xvfb-run -a -s "-screen 0 ${1}x24 -dpi 96" bash -c '
    while read -r key language page style picture; do
      fields=""
      [ "$page" = 3 ] && fields="$2"
      "$0" "$1" "$key" "$language" "$page" "$style" "$picture" ${fields:+"$fields"}
    done' "$build/src/app/quorvel_editor_screenshot" "$home/xampl.qvd" "$optional"
}

if [ "${1:-}" = "--all" ]; then
  out=${2:?"--all needs a folder"}
  mkdir -p "$out"
  for screen in 1280x800 1366x768 1600x1000 1920x1080; do
    for language in 0:de 1000:en 2000:fr 3000:es; do
      for style in 0 1 2; do
        for page in 0 1 2 3; do
          record=incollection-full
          [ "$page" = 2 ] && record=inproceedings-crossref
          echo "$record ${language%%:*} $page $style $out/$screen-${language#*:}-style$style-page$page.png"
        done
      done
    done | shoot "$screen"
  done
  echo "$out"
  exit 0
fi

out="$src/docs/screenshots"
mkdir -p "$out"
echo "article-full 1000 0 0 $out/editor-article.png" | shoot 1920x1080
echo "incollection-full 0 3 1 $out/editor-optional-german.png" | shoot 1280x800
echo "article-full 2000 1 0 $out/editor-abstract-french.png" | shoot 1366x768
echo "inproceedings-crossref 3000 2 2 $out/editor-more-spanish.png" | shoot 1600x1000
echo "$out"
