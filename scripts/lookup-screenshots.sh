#!/usr/bin/env bash
# Looks a book up by its ISBN with quorvel-cli against a local catalogue answering the recorded Open Library
# answer of the tests, then pictures the record editor with the record and its cover under Xvfb, for the README.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(bash "$src/scripts/build.sh" --target quorvel_editor_screenshot quorvel-cli | tail -n 1)
home=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$home"' EXIT

# The catalogue: the recorded book answer for /api/books, a drawn cover picture for every other address.
python3 - "$src" "$home/port" <<'PY' &
import http.server, importlib.util, pathlib, sys, tempfile
src, port_file = pathlib.Path(sys.argv[1]), sys.argv[2]
spec = importlib.util.spec_from_file_location("pictures", src / "scripts" / "make-pictures.py")
pictures = importlib.util.module_from_spec(spec)
spec.loader.exec_module(pictures)
cover_file = pathlib.Path(tempfile.mkdtemp()) / "cover.png"
def cover(x, y):
    if 30 <= y <= 70:
        return (0.95, 0.85, 0.35)
    return pictures.mix((0.10, 0.25, 0.45), (0.05, 0.12, 0.25), y / 240) if x > 10 else (0.05, 0.08, 0.15)
pictures.write_png(cover_file, 180, 240, cover)
answer = (src / "tests" / "data" / "lookup" / "openlibrary.json").read_bytes()
class Catalogue(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = answer.replace(b"PORT", str(self.server.server_port).encode()) if self.path.startswith("/api/books") \
            else cover_file.read_bytes()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Catalogue)
pathlib.Path(port_file).write_text(str(server.server_port))
server.serve_forever()
PY
server=$!
for _ in $(seq 50); do [ -s "$home/port" ] && break; sleep 0.1; done

mkdir -p "$home/Quorvel"
printf '[Lookup]\r\nProviders=OpenLibrary\r\nOpenLibrary=http://127.0.0.1:%s/api/books\r\n' "$(cat "$home/port")" \
  > "$home/Quorvel/quorvel.ini"
printf '@book{lovelace2005, isbn = {0-306-40615-2}, keywords = {computing}}\n' > "$home/lookup.bib"
cli=(env QUORVEL_HOME="$home" "$build/src/cli/quorvel-cli")
"${cli[@]}" import-bib "$home/lookup.qvd" "$home/lookup.bib" >/dev/null
"${cli[@]}" lookup "$home/lookup.qvd" lovelace2005

out="$src/docs/screenshots"
mkdir -p "$out"
for shot in "0 $out/editor-lookup.png" "2 $out/editor-lookup-cover.png"; do
  read -r page picture <<<"$shot"
  QUORVEL_HOME="$home" xvfb-run -a -s "-screen 0 1366x768x24 -dpi 96" \
    "$build/src/app/quorvel_editor_screenshot" "$home/lookup.qvd" lovelace2005 1000 "$page" 0 "$picture"
done
echo "$out"
