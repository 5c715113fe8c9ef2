"""Builds a large BibTeX file by replicating the entries of real BibTeX files with unique keys."""
import re
import sys

target_entries = int(sys.argv[1])
output = sys.argv[2]
sources = sys.argv[3:]

head = []       # @string and @preamble items, once each
entries = []    # (type and "{", key, rest of the entry)
seen_strings = set()
item = re.compile(r'^@(\w+)\s*\{', re.M)
for source in sources:
    text = open(source, encoding='latin-1').read()
    starts = [m.start() for m in item.finditer(text)] + [len(text)]
    for begin, end in zip(starts, starts[1:]):
        chunk = text[begin:end]
        kind = item.match(chunk).group(1).lower()
        if kind in ('string', 'preamble'):
            name = chunk.split('=')[0] if kind == 'string' else chunk
            if name not in seen_strings:
                seen_strings.add(name)
                head.append(chunk)
        elif kind != 'comment':
            header = re.match(r'^(@\w+\s*\{)([^,\s]+),', chunk)
            if header:
                entries.append((header.group(1), header.group(2), chunk[header.end():]))

with open(output, 'w', encoding='latin-1', newline='\r\n') as out:
    out.write(''.join(head))
    for n in range(target_entries):
        opening, key, rest = entries[n % len(entries)]
        out.write('%s%s-%d,%s' % (opening, key, n, rest))  # unique even where the sources repeat a key
print('%d entries from %d distinct ones' % (target_entries, len(entries)))
