// A table of texts as a Word document: written by the office into a new hidden document and saved under a name.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Writes the rows (the first row's length gives the columns) as one table and saves it as .docx or .doc, by the
// path's extension. The file is saved in a folder of its own beside the path and replaces the path only when
// complete, so a failure never leaves a half-written file under the name. Call it outside RunInOffice; returns the
// reason of a failure, empty when written.
QString WriteTableDocument(const QList<QStringList>& rows, const QString& path);
