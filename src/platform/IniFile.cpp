// The settings file with Windows INI semantics.
#include "platform/IniFile.h"

#include "platform/CodePage.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

static bool sameName(const QString& a, const QString& b)
{
    // Case-blind comparison, so "Default" and "DEFAULT" name the same section or key.
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// A value as Windows hands it out: without surrounding blanks and one pair of enclosing quotes.
static QString readValue(const QString& stored)
{
    const QString value = stored.trimmed();
    // Quotes are stripped only when both ends carry the same kind: `  "a b"  ` gives `a b`, while
    // `"abc'` and a lone `"` stay as they are.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

static std::optional<int> parseInteger(const QString& text)
{
    bool ok = false;
    int value = 0;
    // Hexadecimal is read unsigned and then cast, so "0xFFFFFFFF" gives -1 and "$1F" gives 31.
    // Text such as "12abc", or empty text, fails and gives nullopt.
    if (text.startsWith(u"0x", Qt::CaseInsensitive))
        value = int(text.mid(2).toUInt(&ok, 16));
    else if (text.startsWith(u'$'))
        value = int(text.mid(1).toUInt(&ok, 16));
    else
        value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

IniFile::IniFile(const QString& fileName)
    : fileName_(fileName)
{
    bool ok = false;
    // A missing or unreadable file leaves the object empty, and the first save creates the file.
    const QString text = ReadTextFile(fileName_, &ok);
    if (ok)
        parse(text);
}

void IniFile::parse(const QString& text)
{
    for (const QString& rawLine : ToCrLf(text).split(QStringLiteral("\r\n"))) {
        const QString line = rawLine.trimmed();
        // Blank lines are dropped here, so a save writes none back except the one it puts before
        // each section.
        if (line.isEmpty())
            continue;
        const qsizetype close = line.lastIndexOf(u']');
        // A header must start with '[' and hold a later ']'; the name is the text up to the last
        // ']', so anything after that bracket is lost.
        if (line.startsWith(u'[') && close > 0) {
            sections_.append(Section{line.mid(1, close - 1).trimmed(), {}});
            continue;
        }
        if (sections_.isEmpty()) {
            // Lines before the first header are kept and written back in front of the first
            // section.
            leadingLines_ << line;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Comments and lines without '=' are kept whole. For a key line, only the key is trimmed;
        // the raw value is cleaned only when it is read.
        if (line.startsWith(u';') || equals < 0)
            sections_.last().lines.append(Line{line, {}, false});
        else
            sections_.last().lines.append(Line{line.left(equals).trimmed(), line.mid(equals + 1), true});
    }
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    const QString wanted = name.trimmed();
    // The first section that matches wins, so a later section of the same name is never read but
    // is still kept and saved.
    for (const Section& section : sections_)
        if (sameName(section.name, wanted))
            return &section;
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    // The non-const overload reuses the const search.
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const IniFile::Line* IniFile::findKey(const QString& section, const QString& key) const
{
    const Section* found = findSection(section);
    if (!found)
        return nullptr;
    const QString wanted = key.trimmed();
    // Only the first key of that name in the first matching section is found.
    for (const Line& line : found->lines)
        if (line.isKey && sameName(line.key, wanted))
            return &line;
    return nullptr;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Line* line = findKey(section, key);
    return line ? readValue(line->value) : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const Line* line = findKey(section, key);
    if (!line)
        return defaultValue;
    // A missing key and a value that does not parse both give the default.
    return parseInteger(readValue(line->value)).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // The default goes in as 1 or 0, so a value such as "yes" reads back as that default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    Section* target = findSection(section);
    if (!target) {
        // A new section is added under the trimmed name at the end of the file.
        sections_.append(Section{section.trimmed(), {}});
        target = &sections_.last();
    }
    const QString wanted = key.trimmed();
    auto existing = std::find_if(target->lines.begin(), target->lines.end(),
                                 [&](const Line& line) { return line.isKey && sameName(line.key, wanted); });
    // An existing key keeps its spelling and its place; only the value changes, stored as given
    // with no quoting, so a value in quotes reads back without them.
    if (existing != target->lines.end())
        existing->value = value;
    else
        target->lines.append(Line{wanted, value, true});
    return save();
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString& section) const
{
    // A section that holds only comments counts as missing.
    return !readSection(section).isEmpty();
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findKey(section, key) != nullptr;
}

QStringList IniFile::readSection(const QString& section) const
{
    QStringList keys;
    for (const auto& [key, value] : readSectionValues(section))
        keys << key;
    return keys;
}

QList<std::pair<QString, QString>> IniFile::readSectionValues(const QString& section) const
{
    QList<std::pair<QString, QString>> values;
    if (const Section* found = findSection(section))
        for (const Line& line : found->lines)
            if (line.isKey)
                values.append({line.key, readValue(line.value)});
    return values;
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    Section* found = findSection(section);
    // A section or key that is missing is no change, so nothing is written and the call succeeds.
    if (!found)
        return true;
    const QString wanted = key.trimmed();
    const auto removed =
        found->lines.removeIf([&](const Line& line) { return line.isKey && sameName(line.key, wanted); });
    return removed == 0 || save();
}

bool IniFile::eraseSection(const QString& section)
{
    const QString wanted = section.trimmed();
    // Every section of that name is removed, duplicates included.
    const auto removed = sections_.removeIf([&](const Section& s) { return sameName(s.name, wanted); });
    return removed == 0 || save();
}

bool IniFile::save() const
{
    QString text;
    for (const QString& line : leadingLines_)
        text += line + u'\n';
    for (const Section& section : sections_) {
        // A blank line goes before each section header except at the very start of the file.
        if (!text.isEmpty())
            text += u'\n';
        text += u'[' + section.name + QStringLiteral("]\n");
        for (const Line& line : section.lines)
            text += line.isKey ? line.key + u'=' + line.value + u'\n' : line.key + u'\n';
    }
    // Creates the folder for a first save to a new place; a failure here shows up as the write's
    // failure.
    QDir().mkpath(QFileInfo(fileName_).absolutePath());
    const bool written = WriteTextFile(fileName_, text);
    if (!written && reportWriteFailure_)
        reportWriteFailure_(fileName_);
    return written;
}
