// Style file locations and the shipped default style.
#include "biblio/StyleFiles.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "store/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString DefaultsName = QStringLiteral("defaults.dat");

int standardFieldIndex(const QString& name)
{
    // Linear search that gives -1 when no standard field has the name. Index 0 can be returned,
    // and StyleFromDescription rejects it.
    for (int k = 0; k < StandardFieldCount; ++k)
        if (name == QLatin1String(StandardFields[k].name))
            return k;
    return -1;
}

} // namespace

QString SettingsStylePath()
{
    return DataFolder + QStringLiteral("settings.dat");
}

QString DefaultStylePath()
{
    // A copy in the data folder wins over the installed one.
    if (QFileInfo::exists(DataFolder + DefaultsName))
        return DataFolder + DefaultsName;
    const QString installed = QuorvelFolder() + DefaultsName;
    if (QFileInfo::exists(installed))
        return installed;
    // When neither exists, the shipped default is written to the installed place; an empty path
    // means the folder or the file could not be made.
    if (!QDir().mkpath(QuorvelFolder()) || !WriteStyleFile(installed, ShippedDefaultStyle()).isEmpty())
        return {};
    return installed;
}

QString StyleToLoad()
{
    const QString settings = SettingsStylePath();
    // A saved settings file takes precedence over any default.
    return QFileInfo::exists(settings) ? settings : DefaultStylePath();
}

std::optional<BibStyle> StyleFromDescription(const QString& description, QString* error)
{
    // A line is a name, then two double-quoted texts that cannot contain a quote, then any word
    // flags. name "(" ")." bold italic gives Before "(", After ")." with Bold and Italic.
    static const QRegularExpression line(QStringLiteral(R"re(^(\S+)\s+"([^"]*)"\s+"([^"]*)"((?:\s+\w+)*)\s*$)re"));
    BibStyle style;
    // Every standard field except 0 gets its name, whether or not the description mentions it.
    for (int k = 1; k < StandardFieldCount; ++k)
        style[k].Name = QLatin1String(StandardFields[k].name);
    const QStringList lines = description.split(QLatin1Char('\n'));
    int order = 0;
    for (int number = 1; number <= lines.size(); ++number) {
        // Trimming also drops a "\r", so CRLF descriptions read the same. number counts skipped
        // lines too, so error messages match the text.
        const QString text = lines[number - 1].trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch match = line.match(text);
        const int k = match.hasMatch() ? standardFieldIndex(match.captured(1)) : -1;
        if (k < 1) {
            if (error)
                *error =
                    QStringLiteral("line %1: expected a field name (not the key) and two quoted texts").arg(number);
            return std::nullopt;
        }
        BibStyleEntry& entry = style[k];
        entry.Before = match.captured(2);
        entry.After = match.captured(3);
        // Order follows the order of accepted lines, starting from 0. A field given twice takes
        // the later texts and a new Order but keeps flags set earlier, since flags are only ever
        // set.
        entry.Order = order++;
        for (const QString& flag :
             match.captured(4).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            bool* target = flag == u"bold"        ? &entry.Bold
                           : flag == u"italic"    ? &entry.Italic
                           : flag == u"underline" ? &entry.Underline
                           : flag == u"smallcaps" ? &entry.SmallCaps
                                                  : nullptr;
            if (!target) {
                if (error)
                    *error = QStringLiteral("line %1: unknown formatting \"%2\"").arg(number).arg(flag);
                return std::nullopt;
            }
            *target = true;
        }
    }
    return style;
}

BibStyle ShippedDefaultStyle()
{
    // The description is part of the program; a fault in it is found by the tests, not at a user's desk.
    return StyleFromDescription(ReadTextFile(QStringLiteral(":/styles/defaults.txt"))).value_or(BibStyle{});
}
