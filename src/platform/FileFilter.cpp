// Conversion of the program's file-dialog filters into Qt's name filters, and the extension of a chosen name.
#include "platform/FileFilter.h"

#include <QFileInfo>

static QStringList caseVariants(const QString& patterns)
{
    QStringList variants;
    // Patterns split at ';' are trimmed; empty ones are dropped, and "*.*" becomes "*".
    for (QString pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        if (pattern == u"*.*")
            pattern = QStringLiteral("*");
        // The pattern as given, then lower and upper case, without duplicates: "*.Bib" gives
        // "*.Bib *.bib *.BIB".
        for (const QString& variant : {pattern, pattern.toLower(), pattern.toUpper()})
            if (!variant.isEmpty() && !variants.contains(variant))
                variants << variant;
    }
    // A description with no pattern matches every file.
    if (variants.isEmpty())
        variants << QStringLiteral("*");
    return variants;
}

QStringList QtNameFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(u'|');
    // Descriptions sit at even indices, and their patterns follow them. "Text|*.txt|All|*.*" gives
    // "Text (*.txt *.TXT)" and "All (*)".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        // A pair that is empty on both sides is dropped, so an empty filter or a trailing "|" adds
        // no entry.
        if (description.isEmpty() && parts.value(i + 1).trimmed().isEmpty())
            continue;
        const QString patterns = caseVariants(parts.value(i + 1)).join(u' ');
        // Without a description, the patterns stand in its place.
        result << (description.isEmpty() ? patterns : description) + QStringLiteral(" (") + patterns + u')';
    }
    return result;
}

QString WithExtension(const QString& fileName, const QString& extension)
{
    // "notes" becomes "notes.txt", while "notes.md" stays as it is even when another extension is
    // asked for.
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + u'.' + extension : fileName;
}
