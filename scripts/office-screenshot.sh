#!/usr/bin/env bash
# Makes the README's picture of a Writer document with citations and their bibliography: quorvel-cli cites records
# into a new .docx through a headless LibreOffice that it starts itself (no office listens on the port chosen) and
# ends again, appends the bibliography, and LibreOffice renders the page to PNG.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(bash "$src/scripts/build.sh" --target quorvel-cli)
bash "$src/scripts/install-deps.sh" poppler-utils >&2
cli="$build/src/cli/quorvel-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# HOME too: the office the tool starts keeps its profile there, apart from the user's.
export QUORVEL_HOME="$work/home" HOME="$work/home"
mkdir -p "$QUORVEL_HOME/Quorvel"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '[Default]\r\nLanguage=1000\r\n[Office]\r\nPort=%s\r\n' "$port" > "$QUORVEL_HOME/Quorvel/quorvel.ini"
cat > "$work/refs.bib" <<'BIB'
@book{Knuth:1984.a, author = {Donald E. Knuth}, title = {The TeXbook}, publisher = {Addison-Wesley}, address = {Reading, MA}, year = {1984}}
@book{Lamport1994, author = {Leslie Lamport}, title = {LaTeX: A Document Preparation System}, publisher = {Addison-Wesley}, year = {1994}}
@article{Shannon1948, author = {Claude E. Shannon}, title = {A Mathematical Theory of Communication}, journal = {Bell System Technical Journal}, volume = {27}, pages = {379--423}, year = {1948}}
@book{Goossens-Mittelbach-Samarin1994, author = {Michel Goossens and Frank Mittelbach and Alexander Samarin}, title = {The LaTeX Companion}, publisher = {Addison-Wesley}, year = {1994}}
@article{Turing1936, author = {Alan M. Turing}, title = {On Computable Numbers, with an Application to the Entscheidungsproblem}, journal = {Proceedings of the London Mathematical Society}, year = {1936}}
BIB
"$cli" import-bib "$work/refs.qvd" "$work/refs.bib" >&2
"$cli" cite-into "$work/paper.docx" "$work/refs.qvd" Shannon1948 Knuth:1984.a Turing1936 Lamport1994 Knuth:1984.a >&2
"$cli" bibliography-into "$work/paper.docx" "$work/refs.qvd" >&2
soffice --headless "-env:UserInstallation=file://$work/render" --convert-to pdf --outdir "$work" "$work/paper.docx" >&2
pdftoppm -png -r 70 -f 1 -l 1 -x 0 -y 0 -W 580 -H 360 -singlefile "$work/paper.pdf" "$src/docs/screenshots/office-bibliography"
echo "$src/docs/screenshots/office-bibliography.png"
