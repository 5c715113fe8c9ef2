"""Real readers of the spreadsheet exports: a table of 1,000 records, written by Python's csv module and imported,
is exported again; LibreOffice Calc reads the CSV back, openpyxl and Calc read the list's .xlsx and chromium its web
page, and each must give every value. Usage: real_readers.py QUORVEL_CLI. Exit 77 when a reader is not installed."""
import csv
import datetime
import html.parser
import json
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import openpyxl
except ImportError:
    openpyxl = None

RECORDS = 1000
FIELDS = 45
KEY, AUTHOR, TITLE, TYPE, ABSTRACT, PURCHASE_DATE, KEYWORDS, CHANGE_DATE = 0, 1, 2, 5, 10, 42, 43, 44
HEADER = ('KEY AUTHOR TITLE YEAR BOOKTITLE DOCUMENT JOURNAL PAGES VOLUME NUMBER ABSTRACT ANNOTE MONTH CROSSREF CODE URL '
          'PUBLISHER ADDRESS EDITOR EDITION HOWPUBLISHED LANGUAGE SERIES SCHOOL ORGANIZATION CHAPTER TYPE NOTE '
          'INSTITUTION SHORTTITLE SHORTAUTHOR GENDER TITLEADDON HOWCITED ISBN ISSN EAN TEXTEDITION SSEDITION '
          'BOOKTITLEADDON PRICE PURCHASED PURCHASEDATE KEYWORDS CHANGEDATE').split()


def record(i, beyond_1252):
    values = [''] * FIELDS
    values[KEY] = f'ref{i:04d}'
    values[AUTHOR] = f'Jürgen Müller and "Anna" Schäfer {i}'
    values[TITLE] = f'Über Größen; Teil {i}, "zitiert"' + (' in Łódź 日本' if beyond_1252 else ' für 5 €')
    values[TYPE] = 'book'
    values[ABSTRACT] = f'First line {i};\nsecond line with ""two"" quotes\n'
    values[PURCHASE_DATE] = (datetime.date(2000, 1, 1) + datetime.timedelta(days=i)).isoformat()
    values[KEYWORDS] = 'a;b, c'
    return values


def iso_date(value):
    try:
        return datetime.datetime.strptime(value, '%m/%d/%y').date().isoformat()
    except ValueError:
        return value


def run(command, **kwargs):
    subprocess.run(command, check=True, timeout=600, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, **kwargs)


def calc_rows(office, work, path, utf8):
    """The rows as Calc reads the file: ";" between values, quoted values as text, the encoding as the file's."""
    out = os.path.join(work, 'calc')
    charset = '76' if utf8 else '1'  # UTF-8 or Windows-1252, as a user picks in Calc's import dialog
    workbook = path.endswith('.xlsx')
    infilter = [] if workbook else [f'--infilter=CSV:59,34,{charset},1,,0,true,false']
    run(office + infilter + ['--convert-to', 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true', '--outdir',
                             out, path])
    name = os.path.splitext(os.path.basename(path))[0] + '.csv'
    with open(os.path.join(out, name), encoding='utf-8', newline='') as text:
        return list(csv.reader(text))


def compare(rows, expected, source, dates=False):
    if len(rows) != len(expected):
        sys.exit(f'{source}: {len(rows)} rows, {len(expected)} expected')
    for number, (got, want) in enumerate(zip(rows, expected), 1):
        got = got + [''] * (len(want) - len(got))
        if dates:  # Calc writes the workbook's dates in its own short form
            got = [iso_date(value) for value in got]
        if got != want:
            column = next(c for c in range(len(want)) if got[c] != want[c])
            sys.exit(f'{source}: row {number}, column {HEADER[column]}: read {got[column]!r}, expected {want[column]!r}')


LIST_COLUMNS = [KEY, AUTHOR, TITLE, ABSTRACT, PURCHASE_DATE, KEYWORDS]
LIST_NAMES = 'Kuerzel,Autor,Titel,Abstrakt,Erwerbsdatum,Schlagworte'


class TableCells(html.parser.HTMLParser):
    """The rows of the page's table, each cell's text with <br> as a line break."""

    def __init__(self):
        super().__init__()
        self.rows = []
        self.cell = None

    def handle_starttag(self, tag, attrs):
        if tag == 'tr':
            self.rows.append([])
        elif tag in ('td', 'th'):
            self.cell = ''
        elif tag == 'br' and self.cell is not None:
            self.cell += '\n'

    def handle_endtag(self, tag):
        if tag in ('td', 'th'):
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def check_list_exports(cli, environment, office, work, database, records):
    expected = [[r[c] for c in LIST_COLUMNS] for r in sorted(records)]
    workbook = os.path.join(work, 'list.xlsx')
    run([cli, 'export-xlsx', database, workbook, '--columns', LIST_NAMES], env=environment)
    sheet = openpyxl.load_workbook(workbook).active
    if not sheet['A1'].font.b:
        sys.exit('openpyxl: the title row is not bold')
    rows = [[('' if v is None else v.date().isoformat() if isinstance(v, datetime.datetime) else v) for v in row]
            for row in sheet.iter_rows(min_row=2, values_only=True)]
    compare(rows, expected, 'openpyxl reading list.xlsx')
    if sheet.column_dimensions['C'].width < 20:
        sys.exit('openpyxl: the title column is not fitted to its values')
    compare(calc_rows(office, work, workbook, True)[1:], expected, 'Calc reading list.xlsx', dates=True)

    page = os.path.join(work, 'list.htm')
    run([cli, 'export-htm', database, page, '--columns', LIST_NAMES], env=environment)
    browser = [shutil.which('chromium'), '--headless', '--no-sandbox', '--disable-gpu', f'--user-data-dir={work}/browser']
    dom = subprocess.run(browser + ['--dump-dom', 'file://' + page], check=True, timeout=300, capture_output=True,
                         text=True).stdout
    cells = TableCells()
    cells.feed(dom)
    compare(cells.rows[1:], expected, 'chromium reading list.htm')
    out = os.path.join(work, 'writer')
    run(office + ['--convert-to', 'txt:Text (encoded):UTF8', '--outdir', out, page])
    with open(os.path.join(out, 'list.txt'), encoding='utf-8-sig') as text:
        words = text.read()
    if expected[0][1] not in words:
        sys.exit(f'LibreOffice reading list.htm: {expected[0][1]!r} is not in its text')


FORMULAS = {TITLE: '=HYPERLINK("http://example.org";"run")', AUTHOR: '+1', 7: '-5', 27: '@SUM(1)', 11: '\tTab'}


def check_formulas(cli, environment, office, work):
    """Values a spreadsheet would run stay text in Calc under its default import options, and a Calc round trip
    gives them back unchanged."""
    values = [''] * FIELDS
    values[KEY], values[TYPE] = 'formulas', 'misc'
    for field, value in FORMULAS.items():
        values[field] = value
    source = os.path.join(work, 'formulas-source.csv')
    with open(source, 'w', encoding='cp1252', newline='') as text:
        writer = csv.writer(text, delimiter=';', quoting=csv.QUOTE_ALL, lineterminator='\r\n')
        writer.writerow(HEADER)
        writer.writerow(values)
    database = os.path.join(work, 'formulas.qvd')
    run([cli, 'import-csv', database, source], env=environment)
    exported = os.path.join(work, 'formulas.csv')
    run([cli, 'export-csv', database, exported], env=environment)
    out = os.path.join(work, 'calc-formulas')
    run(office + ['--infilter=CSV:59,34,1,1', '--convert-to', 'fods', '--outdir', out, exported])
    with open(os.path.join(out, 'formulas.fods'), encoding='utf-8') as sheet:
        if 'table:formula=' in sheet.read():
            sys.exit('Calc runs a value of the CSV export as a formula')
    run(office + ['--infilter=CSV:59,34,1,1', '--convert-to', 'csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true,false',
                  '--outdir', out, exported])
    again = os.path.join(work, 'formulas-again.qvd')
    run([cli, 'import-csv', again, os.path.join(out, 'formulas.csv')], env=environment)
    dumped = subprocess.run([cli, 'dump', again], env=environment, check=True, stdout=subprocess.PIPE, text=True).stdout
    for value in FORMULAS.values():
        if json.dumps(value, ensure_ascii=False) not in dumped:
            sys.exit(f'a Calc round trip of the CSV export changed {value!r}: {dumped}')


def main():
    cli = sys.argv[1]
    soffice = shutil.which('soffice')
    if not soffice or not shutil.which('chromium') or openpyxl is None:
        print('LibreOffice (soffice), chromium or openpyxl is not installed')
        sys.exit(77)
    today = datetime.date.today().isoformat()
    with tempfile.TemporaryDirectory() as work:
        environment = dict(os.environ, QUORVEL_HOME=os.path.join(work, 'home'))
        # The list's cells show the values as they stand, their quotes not taken for TeX accents.
        os.makedirs(os.path.join(work, 'home', 'Quorvel'))
        with open(os.path.join(work, 'home', 'Quorvel', 'quorvel.ini'), 'w') as settings:
            settings.write('[ListView]\r\nRenderMarkup=0\r\n')
        office = [soffice, f'-env:UserInstallation=file://{work}/office', '--headless']
        for beyond_1252 in (False, True):
            records = [record(i, beyond_1252) for i in range(1, RECORDS + 1)]
            source = os.path.join(work, 'source.csv')
            with open(source, 'w', encoding='utf-8', newline='') as text:
                writer = csv.writer(text, delimiter=';', quoting=csv.QUOTE_ALL, lineterminator='\r\n')
                writer.writerow(HEADER)
                writer.writerows(records)
            database = os.path.join(work, f'refs{int(beyond_1252)}.qvd')
            run([cli, 'import-csv', database, source], env=environment)
            exported = os.path.join(work, f'export{int(beyond_1252)}.csv')
            run([cli, 'export-csv', database, exported], env=environment)
            with open(exported, 'rb') as raw:
                utf8 = raw.read(3) == b'\xef\xbb\xbf'
            if utf8 != beyond_1252:
                sys.exit(f'{exported}: {"UTF-8" if utf8 else "Windows-1252"} was written')
            expected = [HEADER] + [r[:CHANGE_DATE] + [today] for r in sorted(records)]
            compare(calc_rows(office, work, exported, utf8), expected, f'Calc reading {os.path.basename(exported)}')
        check_list_exports(cli, environment, office, work, database, records)
        check_formulas(cli, environment, office, work)
    print(f'LibreOffice Calc reads every value of the {RECORDS} records of the CSV export, in Windows-1252 and UTF-8; '
          'openpyxl and Calc read the list\'s .xlsx, chromium and Writer its web page; values a spreadsheet would run stay text')


main()
