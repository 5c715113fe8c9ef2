// Reading XML answers from the network into a small element tree, without DTDs, entities from outside or huge input.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Answers larger than this are refused unread.
constexpr qsizetype MaxAnswerBytes = 5 * 1024 * 1024;

// An element with its local name (namespace prefixes dropped), attributes, child elements and text: the text of
// all its descendants in document order, CDATA sections included.
struct XmlElement {
    QString name;
    QHash<QString, QString> attributes;
    QList<XmlElement> children;
    QString text;

    // The first child of that name, nullptr when there is none.
    const XmlElement* child(QStringView childName) const;
    // The element reached by following the path of first children, nullptr when a step is missing.
    const XmlElement* descendant(std::initializer_list<QStringView> path) const;
    // The text at the end of the path; a missing element counts as present and empty.
    QString textAt(std::initializer_list<QStringView> path) const;
};

// The document's root element; nothing when the answer is too large, not well-formed, nested deeper than a
// catalogue answer ever is, or holds a document type declaration (which is where entities would be declared:
// the reader never expands or fetches them).
std::optional<XmlElement> ReadSafeXml(const QByteArray& answer);
