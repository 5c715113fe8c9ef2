"""Real readers of the bibliography files: LibreOffice converts the RTF of 100 records to text, chromium loads the
HTML; both must show the heading and every entry with its umlauts. Usage: real_readers.py QUORVEL_CLI [PICTURES]
(with PICTURES, a folder, the two renderings are also saved there as PNG for the README; that needs pdftoppm). Exit 77 when a reader
is not installed."""
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile

RECORDS = 100


def bib_entry(i):
    return (f'@article{{ref{i:03d},\n'
            f'  author = {{J{{\\"u}}rgen M{{\\"u}}ller and Anna Sch{{\\"a}}fer}},\n'
            f'  title = {{{{\\"U}}ber Gr{{\\"o}}{{\\ss}}en -- Teil {i} in {{\\L}}{{\\\'o}}d{{\\\'z}}}},\n'
            f'  journal = {{Zeitschrift f{{\\"u}}r {{\\"O}}kologie & <Umwelt>}},\n'
            f'  year = {{{1900 + i}}}\n}}\n\n')


def expected_entry(i):
    # The shipped style: authors, (year), italic title, "In: " journal.
    return (f'Müller, Jürgen, and Schäfer, Anna ({1900 + i}). Über Größen – Teil {i} in Łódź. '
            f'In: Zeitschrift für Ökologie & <Umwelt>.')


def run(command, **kwargs):
    subprocess.run(command, check=True, timeout=300, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, **kwargs)


def check(lines, source):
    entries = [line for line in lines if line]
    expected = ['References'] + [expected_entry(i) for i in range(1, RECORDS + 1)]
    if entries != expected:
        for got, want in zip(entries + [''] * len(expected), expected):
            if got != want:
                sys.exit(f'{source}: expected "{want}", read "{got}" ({len(entries)} lines in all)')
        sys.exit(f'{source}: {len(entries)} lines, {len(expected)} expected')


class BodyText(html.parser.HTMLParser):
    """The text of the body, one item per line break or heading end."""

    def __init__(self):
        super().__init__()
        self.lines = ['']
        self.in_body = False

    def handle_starttag(self, tag, attrs):
        self.in_body = self.in_body or tag == 'body'
        if tag in ('br', 'p'):
            self.lines.append('')

    def handle_endtag(self, tag):
        if tag == 'h2':
            self.lines.append('')

    def handle_data(self, data):
        if self.in_body:
            self.lines[-1] += data


def normalise(line):
    return re.sub(r'[ \u00a0\t\r\n]+', ' ', line).strip()


def main():
    cli = sys.argv[1]
    pictures = sys.argv[2] if len(sys.argv) > 2 else None
    soffice, chromium = shutil.which('soffice'), shutil.which('chromium')
    if not soffice or not chromium:
        print('LibreOffice (soffice) or chromium is not installed')
        sys.exit(77)
    with tempfile.TemporaryDirectory() as work:
        environment = dict(os.environ, QUORVEL_HOME=os.path.join(work, 'home'))
        with open(os.path.join(work, 'refs.bib'), 'w', encoding='utf-8') as bib:
            bib.write(''.join(bib_entry(i) for i in range(1, RECORDS + 1)))
        database = os.path.join(work, 'refs.qvd')
        run([cli, 'import-bib', database, os.path.join(work, 'refs.bib')], env=environment)
        for form in ('rtf', 'html'):
            run([cli, 'bibliography', '--format', form, '--first-names', database, os.path.join(work, f'refs.{form}')],
                env=environment)

        office = [soffice, f'-env:UserInstallation=file://{work}/office', '--headless']
        run(office + ['--convert-to', 'txt:Text (encoded):UTF8', '--outdir', work, os.path.join(work, 'refs.rtf')])
        with open(os.path.join(work, 'refs.txt'), encoding='utf-8-sig') as text:
            check([normalise(line) for line in text.read().splitlines()], 'LibreOffice')

        browser = [chromium, '--headless', '--no-sandbox', '--disable-gpu', f'--user-data-dir={work}/browser']
        page = 'file://' + os.path.join(work, 'refs.html')
        dom = subprocess.run(browser + ['--dump-dom', page], check=True, timeout=300, capture_output=True,
                             text=True).stdout
        if not re.search(r'<h2 align="center">', dom, re.IGNORECASE):
            sys.exit('chromium: no centred level-2 heading in the page')
        body = BodyText()
        body.feed(dom)
        check([normalise(line) for line in body.lines], 'chromium')

        if pictures:
            # The headless Writer cannot export pictures: its PDF's first page is rendered by poppler instead.
            run(office + ['--convert-to', 'pdf', '--outdir', work, os.path.join(work, 'refs.rtf')])
            run(['pdftoppm', '-png', '-r', '70', '-f', '1', '-l', '1', '-singlefile', os.path.join(work, 'refs.pdf'),
                 os.path.join(pictures, 'bibliography-rtf')])
            run(browser + ['--hide-scrollbars', '--window-size=900,700',
                           '--screenshot=' + os.path.join(pictures, 'bibliography-html.png'), page])
    print(f'LibreOffice and chromium read the heading and the {RECORDS} entries')


main()
