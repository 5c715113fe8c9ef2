// The BibTeX preamble file quorvel.pre and its backup preambel.bak: paths, reading and the bytes written.
#pragma once

#include <QByteArray>
#include <QString>

// dataFolder (ending with a separator) + "quorvel.pre" and + "preambel.bak".
QString PreambleFilePath(const QString& dataFolder);
QString PreambleBackupPath(const QString& dataFolder);

// The text of quorvel.pre with "\n" line ends and no line end after its last line; empty when the file is missing.
QString ReadPreambleFile(const QString& dataFolder);
// The text of preambel.bak (the preamble saved at the exit before the last); *exists false when it is missing.
QString ReadPreambleBackup(const QString& dataFolder, bool* exists);
// The file's bytes for the text: its lines, each ended by CR LF.
QByteArray PreambleFileBytes(const QString& text);
// Writes the text as lines, each ended by CR LF, to quorvel.pre; false when it cannot be written.
bool WritePreambleFile(const QString& dataFolder, const QString& text);
