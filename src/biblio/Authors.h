// Author lists split into formatted person names, and the joiner placed between them.
#pragma once

#include <QString>
#include <QStringList>

// One entry per person of the author text, in text order; never empty (an empty text gives one empty person).
// Persons are separated by the words "and" and "und"; words by blanks; a brace group is one word. A person written
// with a comma outside braces is read the BibTeX way ("von Last, First", "von Last, Jr, First"); any other person's
// last word is the surname, the particles "de", "la", "von", "van" and "of" join it, the remaining words are the
// first names. With first names an entry reads surname + ", " + first names, without it is the surname alone
// ("von Last, Jr" for a person with a Jr part). The entries are rendered as text (TexToText).
QStringList SplitAuthors(const QString& authors, bool withFirstNames);

// The text after every name but the last: ", und" / " und" in German, ", and" / " and" in the other languages.
QString AuthorJoiner(bool withFirstNames);

// The names in order, each but the last followed by the joiner and a blank.
QString JoinAuthors(const QStringList& names, bool withFirstNames);
