// Handing a record's citation key to TeX users: the \cite command for the clipboard and the LyX server pipe.
#pragma once

#include <QString>

// "\cite{" key "}", the key as stored.
QString TeXCitation(const QString& key);
// The line of LyX's server protocol that inserts a citation of the key, with its line end.
QByteArray LyXCitationLine(const QString& key);

enum class LyXDelivery { Sent, LineBreakInKey, NoListener };

// The path of LyX's server input pipe: the setting LyXPipe of section Default, else ~/.lyx/lyxpipe.in.
QString LyXPipePath();
// Writes the citation line straight to the pipe, never through a shell, and never waits for a reader:
// a missing pipe, a path that is no pipe or a pipe nobody reads is NoListener.
LyXDelivery WriteCitationToLyX(const QString& pipePath, const QString& key);
// Sends the key to LyX through the configured pipe. What the user is to read when it was not sent: noListenerText
// when no LyX listens, or why the key cannot be sent; empty when sent.
QString SendCitationToLyX(const QString& key, const QString& noListenerText);
