// Converts the program's file-dialog filters ("description|pattern;pattern|...") into Qt's name filters; names chosen
// in them.
#pragma once

#include <QString>
#include <QStringList>

// One "description (patterns)" entry per description-pattern pair. Each pattern is offered in
// lower and upper case as well, since the program's filters are meant to match regardless of case,
// and "*.*" becomes "*" (every file, as on Windows). An empty filter gives an empty list.
QStringList QtNameFilters(const QString& filter);

// The chosen name with "." and the extension appended when it has no extension.
QString WithExtension(const QString& fileName, const QString& extension);
