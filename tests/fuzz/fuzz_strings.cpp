// Fuzz target: the readers of the data folder's side files, strings.qvs (then merged and written back) and quorvel.pre.
#include "FuzzInput.h"
#include "bibtex/Preamble.h"
#include "bibtex/Strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzInputFile(data, size, QStringLiteral("strings.qvs"));
    QList<Abbreviation> rows = ReadStringsFile(path);
    SortAbbreviations(rows);
    if (!rows.isEmpty())
        LookupAbbreviation(rows, rows.last().name);
    MergeStringsFile(path, {Abbreviation{QStringLiteral("jan"), QStringLiteral("January")}});

    FuzzInputFile(data, size, QStringLiteral("quorvel.pre"));
    ReadPreambleFile(FuzzFolder());
    return 0;
}
