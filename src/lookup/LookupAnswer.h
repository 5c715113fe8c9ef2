// The one shape into which every catalogue's answer is read, and writing it into the current record.
#pragma once

#include "store/Table.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

struct LookupAnswer {
    enum class Outcome {
        Unreadable, // not an answer of the catalogue's format (or refused as unsafe)
        NotFound,   // an error answer, or one without an item
        Found
    };
    Outcome outcome = Outcome::Unreadable;
    // Field numbers and values, written in this order; an empty value empties the field.
    QList<std::pair<int, QString>> fields;
    // Written into Sprache only when it names an entry of the language box.
    QString language;
    // The abstract: rich text when it holds an HTML closing tag, plain text otherwise; none leaves Abstrakt alone.
    std::optional<QString> review;
    QString coverUrl;

    bool found() const { return outcome == Outcome::Found; }
};

// Writes the answer into the current record and posts it; returns the numbers of the fields whose values changed.
// Nothing is written for an answer without an item. The answer's EAN, ISBN and ISSN are written only when their
// check digits hold and the EAN and ISBN name the book of lookedUpEan (any book when it is empty); otherwise the
// record keeps its number. Control characters of the answer's values are dropped.
QList<int> ApplyAnswer(Table& table, const LookupAnswer& answer, const QString& lookedUpEan = {});

// The markup (bold, italics, line breaks) rendered as the rich text the abstract field holds.
QString RichAbstract(const QString& markup);

// The language box's entry equal to the name ignoring case (the last of several); empty when none is.
QString MatchingLanguageEntry(const QString& name);
