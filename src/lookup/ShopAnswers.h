// Reading the answers of the shop's item service (by EAN) and of the ISBN books database.
#pragma once

#include "lookup/LookupAnswer.h"

#include <QByteArray>

// The item format: Items/Item with ItemAttributes, EditorialReviews and LargeImage. Every field it names is written,
// an element missing from the item as an empty value.
LookupAnswer ReadItemAnswer(const QByteArray& answer);
// The books format: BookList/BookData with the attributes isbn and isbn13; the type becomes "book".
LookupAnswer ReadBooksAnswer(const QByteArray& answer);

// A catalogue's publisher text "place : publisher, c2005." as place, publisher and year.
struct PublisherParts {
    QString place;
    QString publisher;
    QString year;
};
PublisherParts SplitPublisherText(const QString& text);
