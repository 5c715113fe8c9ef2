// The text catalogue: lookup by number and field-title translation.
#include "store/Catalog.h"

#include "store/Schema.h"

#include <QFile>
#include <QHash>
#include <QStringList>

// CatalogText adds this to every text number, so setting it to a file's offset selects that
// language.
int LanguageOffset = 1000;

namespace {

// Texts were read into a buffer of 256 characters including the terminator.
constexpr int MaxTextLength = 254;

// A resource path and the amount added to each number read from that file.
struct CatalogFile {
    const char* path;
    int offset;
};

// Offsets lie 1000 apart, so text 5 of fr.txt is stored as 2005. A number of 1000 or more in one
// file would land in the next language's range.
constexpr CatalogFile CatalogFiles[] = {
    {":/catalog/de.txt", 0},
    {":/catalog/en.txt", 1000},
    {":/catalog/fr.txt", 2000},
    {":/catalog/es.txt", 3000},
};

// Undoes the two escapes of the catalogue files: \n for a line break and \\ for a backslash.
QString Unescape(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Any escaped character other than n stands for itself, so "\t" gives "t". A lone
        // backslash at the end is kept.
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            result += next == u'n' ? QChar(u'\n') : next;
        } else {
            result += text[i];
        }
    }
    return result;
}

void ReadCatalogFile(const CatalogFile& file, QHash<int, QString>& texts)
{
    QFile in(QString::fromLatin1(file.path));
    // An unreadable file is skipped, leaving that language's entries empty.
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        bool isNumber = false;
        const int number = line.left(tab).toInt(&isNumber);
        // A line without a tab or without a numeric prefix is skipped.
        if (tab < 0 || !isNumber)
            continue;
        // A later line with the same number replaces the earlier text.
        texts.insert(number + file.offset, Unescape(line.mid(tab + 1)).left(MaxTextLength));
    }
}

const QHash<int, QString>& Texts()
{
    // Built once, on first lookup, from all four files.
    static const QHash<int, QString> texts = [] {
        QHash<int, QString> all;
        for (const CatalogFile& file : CatalogFiles)
            ReadCatalogFile(file, all);
        return all;
    }();
    return texts;
}

} // namespace

QString CatalogEntry(int id)
{
    // An unknown id gives an empty string.
    return Texts().value(id);
}

QString CatalogText(int n)
{
    return CatalogEntry(n + LanguageOffset);
}

QString TranslateFieldTitle(const QString& text, int s, int t)
{
    // s and t are language offsets, and s == -1 marks text as an internal standard field name.
    // Matching ignores case, and unmatched text comes back unchanged.
    if (s == t)
        return text;
    const QString wanted = text.toUpper();
    QString result = text;
    if (s == -1) {
        // With s == -1 and t == 1000, text equal to StandardFields[2].name becomes entry
        // FieldTitleBase + 2 + 1000.
        for (int n = 0; n < StandardFieldCount; ++n)
            if (wanted == QString::fromLatin1(StandardFields[n].name).toUpper())
                result = CatalogEntry(FieldTitleBase + n + t);
        return result;
    }
    // c counts from 1, so FieldTitleBase - 1 + c addresses the same entries as n above. When
    // several titles match, the last one wins.
    for (int c = 1; c <= StandardFieldCount; ++c)
        if (wanted == CatalogEntry(FieldTitleBase - 1 + c + s).toUpper())
            result = CatalogEntry(FieldTitleBase - 1 + c + t);
    return result;
}
