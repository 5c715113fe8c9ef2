// The one message that ends a BibTeX import: everything that did not arrive as written.
#pragma once

#include "bibtex/BibReader.h"

#include <QString>

// Names at most this many keys or fields per list; the rest is counted.
constexpr int SummaryNamesPerList = 30;

// Keys renamed, entries read past a missing delimiter, field names passed over, dates that could not be read and
// stray bytes, one paragraph each; empty when everything arrived.
QString ImportSummary(const BibReadResult& read);
// The hint that duplicates were made and the keys renamed, as "key -> DUPLIKAT..." pairs.
QString RenamedKeysParagraph(const QList<RenamedKey>& renamed);
// The paragraph naming the lines, the first twenty of them, of a UTF-8 file that held a byte read as U+FFFD.
QString StrayBytesParagraph(QList<int> lines);
