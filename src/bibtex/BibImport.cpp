// The BibTeX import around the reader: one read of the file, preparation of its bytes, wrap-up and summary.
#include "bibtex/BibImport.h"

#include "bibtex/BibImportSummary.h"
#include "bibtex/Strings.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "store/Catalog.h"
#include "store/Unit3.h"

#include <QFile>
#include <utility>

namespace {
// The umlaut of the letters u a o U A O, in the text's code page; empty for any other byte.
QByteArrayView umlaut(char letter, bool utf8)
{
    switch (letter) {
    case 'u': return utf8 ? "\xC3\xBC" : "\xFC";
    case 'a': return utf8 ? "\xC3\xA4" : "\xE4";
    case 'o': return utf8 ? "\xC3\xB6" : "\xF6";
    case 'U': return utf8 ? "\xC3\x9C" : "\xDC";
    case 'A': return utf8 ? "\xC3\x84" : "\xC4";
    case 'O': return utf8 ? "\xC3\x96" : "\xD6";
    default: return {};
    }
}

// One pass in place; the result is never longer than the input, since an umlaut takes fewer bytes than its
// sequence. The braced form \"{u} is tried first at each place, which gives what replacing the forms one after
// the other gives.
void prepareInPlace(QByteArray& bytes, qsizetype start, bool utf8)
{
    char* data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype write = 0;
    for (qsizetype read = start; read < size;) {
        const char c = data[read];
        if (c == '\\' && read + 2 < size && data[read + 1] == '"') {
            const bool braced = read + 4 < size && data[read + 2] == '{' && data[read + 4] == '}'
                                && !umlaut(data[read + 3], utf8).isEmpty();
            const QByteArrayView letter = umlaut(data[read + (braced ? 3 : 2)], utf8);
            if (braced || !letter.isEmpty()) {
                for (char byte : letter)
                    data[write++] = byte;
                read += braced ? 5 : 3;
                continue;
            }
        }
        if (c == '\t')
            data[write++] = ' ';
        else if (c == '\r' && (read + 1 == size || data[read + 1] != '\n'))
            data[write++] = '\n';
        else
            data[write++] = c;
        ++read;
    }
    bytes.truncate(write);
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes.append('\n');
}

// The whole file in one read, with room for the line end that preparation may add.
QByteArray readFile(const QString& path, bool* ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    const qint64 size = file.size();
    if (size <= 0)
        return file.readAll(); // a device whose size is not known beforehand
    QByteArray bytes;
    bytes.reserve(size + 1);
    bytes.resize(size);
    bytes.resize(std::max<qint64>(file.read(bytes.data(), size), 0));
    return bytes;
}
} // namespace

BibText PrepareBibText(QByteArray bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF"))
        bytes = DecodeText(bytes).toUtf8(); // UTF-16 is rare enough to be converted as a whole
    const qsizetype start = QByteArrayView(bytes).startsWith("\xEF\xBB\xBF") ? 3 : 0;
    BibText text;
    text.utf8 = start > 0 || QByteArrayView(bytes).isValidUtf8();
    prepareInPlace(bytes, start, text.utf8);
    text.bytes = std::move(bytes);
    return text;
}

BibImportResult ImportBib(TDataModule1& module, const QString& path, const QString& dataFolder,
                          const BibProgress& progress)
{
    BibImportResult result;
    bool readable = false;
    const BibText text = PrepareBibText(readFile(path, &readable));
    if (!readable)
        return result;
    if (text.bytes.isEmpty()) {
        dialogs().message(CatalogText(75), Buttons::Ok, Beep::Information);
        return result;
    }
    if (progress.status)
        progress.status(CatalogText(3));

    Table& table = module.Main;
    table.disableControls();
    // Keys are compared with every record, the ones a filter hides too.
    const bool filtered = table.isFiltered();
    if (filtered)
        table.setFiltered(false);
    result.read = BibReader(table, module.BibFieldNames, progress).read(text);
    if (filtered)
        table.setFiltered(true);
    table.enableControls();
    result.imported = true;

    if (progress.progress)
        progress.progress(0, 0);
    const QString summary = ImportSummary(result.read);
    if (!summary.isEmpty())
        dialogs().message(summary, Buttons::Ok, Beep::Information);
    return result;
}

bool SaveImportedStrings(const BibImportResult& result, const QString& dataFolder)
{
    return !result.read.abbreviations
           || MergeStringsFile(dataFolder + QStringLiteral("strings.qvs"), *result.read.abbreviations);
}
