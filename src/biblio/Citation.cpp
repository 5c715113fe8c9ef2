// Building citations after the citation mask.
#include "biblio/Citation.h"

#include "biblio/Authors.h"
#include "biblio/TexText.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "store/Schema.h"
#include "store/Table.h"

#include <zlib.h>

namespace {

const QString Section = QStringLiteral("Quoting");

QString BoxKey(int i)
{
    return QStringLiteral("Box%1").arg(i + 1);
}

QString FillKey(int i)
{
    return QStringLiteral("Fill%1").arg(i + 1);
}

// The settings file hands values out without surrounding blanks or one pair of enclosing quotes; a fill such as
// " (" is therefore written in quotes so that it reads back as it was typed.
QString Quoted(const QString& value)
{
    const bool loses =
        value != value.trimmed()
        || (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front());
    return loses ? u'"' + value + u'"' : value;
}

} // namespace

CitationMask ReadCitationMask()
{
    const IniFile& settings = SettingsFile();
    CitationMask mask;
    for (int i = 0; i < int(mask.boxes.size()); ++i)
        mask.boxes[i] = settings.readInteger(Section, BoxKey(i), mask.boxes[i]);
    for (int i = 0; i < int(mask.fills.size()); ++i)
        mask.fills[i] = settings.readString(Section, FillKey(i), mask.fills[i]);
    mask.firstNames = settings.readBool(Section, QStringLiteral("Firstnames"), mask.firstNames);
    return mask;
}

void WriteCitationMask(const CitationMask& mask)
{
    IniFile& settings = SettingsFile();
    for (int i = 0; i < int(mask.boxes.size()); ++i)
        settings.writeInteger(Section, BoxKey(i), mask.boxes[i]);
    for (int i = 0; i < int(mask.fills.size()); ++i)
        settings.writeString(Section, FillKey(i), Quoted(mask.fills[i]));
    settings.writeBool(Section, QStringLiteral("Firstnames"), mask.firstNames);
}

std::optional<QString> CitationElement(const Table& table, int box, bool firstNames)
{
    if (box == -1)
        return QString();
    if (box < 0 || box >= table.fieldCount())
        return std::nullopt;
    if (box == Field::Autor)
        return JoinAuthors(SplitAuthors(table.text(Field::Autor), firstNames), firstNames);
    return DisplayText(box, table.text(box));
}

std::optional<Citation> BuildCitation(const Table& table)
{
    const CitationMask mask = ReadCitationMask();
    QString text = mask.fills[0];
    for (int i = 0; i < int(mask.boxes.size()); ++i) {
        const std::optional<QString> element = CitationElement(table, mask.boxes[i], mask.firstNames);
        if (!element)
            return std::nullopt;
        text += *element + mask.fills[i + 1];
    }
    return Citation{text, BookmarkName(table.text(Field::Kuerzel))};
}

QString CitationExample(const Table& table, const CitationMask& mask)
{
    // Only a name without first names can stand for the whole author text; a BibTeX-form name with first names
    // ("Shannon, Claude E.") equals its text too, but its first names are already there.
    const QString authors = TexToText(table.text(Field::Autor));
    const QStringList names = SplitAuthors(table.text(Field::Autor), mask.firstNames);
    QString authorExample;
    for (qsizetype i = 0; i < names.size(); ++i) {
        authorExample += names[i];
        if (!mask.firstNames && names[i] == authors)
            authorExample += QStringLiteral("[FIRSTNAME] ");
        if (i + 1 < names.size())
            authorExample += AuthorJoiner(mask.firstNames) + u' ';
    }
    QString text = mask.fills[0];
    for (int i = 0; i < int(mask.boxes.size()); ++i) {
        const int box = mask.boxes[i];
        text += (box == Field::Autor ? authorExample : CitationElement(table, box, mask.firstNames).value_or(QString()))
                + mask.fills[i + 1];
    }
    return text;
}

// A name of at most 40 characters: a longer one keeps its first 31 characters, "_" and the checksum of the whole key,
// which keeps long keys with a common beginning apart.
static QString Shortened(const QString& name, const QString& key)
{
    constexpr qsizetype longest = 40;
    if (name.size() <= longest)
        return name;
    const QByteArray bytes = key.toUtf8();
    const quint32 checksum = crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()));
    return name.left(longest - 9) + u'_' + QStringLiteral("%1").arg(checksum, 8, 16, QLatin1Char('0'));
}

QString BookmarkName(const QString& key)
{
    // Word keeps a bookmark name of letters, digits and "_" that starts with a letter and has at most 40 characters;
    // any other name may be dropped when Word saves, and its citation would no longer find its record.
    QString name = key;
    for (QChar& c : name)
        if (!c.isLetter() && !c.isDigit() && c != u'_')
            c = u'_';
    if (name.isEmpty() || !name.front().isLetter())
        name.prepend(u'Q');
    return Shortened(name, key);
}

QString EarlierBookmarkName(const QString& key)
{
    static const QString changedByWordFiles = QStringLiteral("/-: %#?[]");
    QString name = key;
    for (QChar& c : name)
        if (changedByWordFiles.contains(c) || c.category() == QChar::Other_Control)
            c = u'_';
    return Shortened(name, key);
}
