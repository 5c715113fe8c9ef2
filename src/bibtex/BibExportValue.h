// How the BibTeX export writes one value: in braces, or bare where BibTeX is to expand it.
#pragma once

#include <QSet>
#include <QString>
#include <optional>

// The names of the abbreviations the export writes, as they stand and in lower case (BibTeX's own comparison).
struct AbbreviationNames {
    QSet<QString> exact;
    QSet<QString> folded;
    void insert(const QString& name)
    {
        exact.insert(name);
        folded.insert(name.toLower());
    }
};

// True when no closing brace comes before its opening one and every opened brace is closed.
bool BracesBalance(const QString& value);

// The value's bare form when BibTeX should expand it rather than print it: a month macro in the month field, a
// "#" concatenation of quoted or braced texts, numbers, month macros and abbreviations, or the name of an
// abbreviation. Otherwise nothing, and the value is written in braces.
std::optional<QString> BareBibValue(const QString& value, const AbbreviationNames& abbreviations, bool monthField);

// The text after "=" of an @string line: a value that is one brace group or a "#" concatenation as it stands,
// any other in double quotes, or in braces when it holds a double quote outside braces.
QString BibStringValue(const QString& value, const AbbreviationNames& abbreviations);
