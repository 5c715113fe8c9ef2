// Reading XML answers into an element tree, refusing document type declarations and oversized or deep input.
#include "lookup/SafeXml.h"

#include <QXmlStreamReader>

namespace {
// A 65th level of nesting is refused, because the check runs when 64 elements are already open.
constexpr int MaxDepth = 64;
}

const XmlElement* XmlElement::child(QStringView childName) const
{
    // A linear scan: the first child with the name wins, and later children of the same name are
    // never reached.
    for (const XmlElement& element : children)
        if (element.name == childName)
            return &element;
    return nullptr;
}

const XmlElement* XmlElement::descendant(std::initializer_list<QStringView> path) const
{
    const XmlElement* element = this;
    // An empty path returns this element itself.
    for (QStringView step : path)
        if (!element || !(element = element->child(step)))
            return nullptr;
    return element;
}

QString XmlElement::textAt(std::initializer_list<QStringView> path) const
{
    const XmlElement* element = descendant(path);
    return element ? element->text : QString();
}

std::optional<XmlElement> ReadSafeXml(const QByteArray& answer)
{
    if (answer.size() > MaxAnswerBytes)
        return std::nullopt;
    QXmlStreamReader reader(answer);
    QList<XmlElement> open; // the elements from the root down to the one being read
    std::optional<XmlElement> root;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        // Any DTD or entity-reference token ends reading with nothing, before anything after it is
        // taken.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return std::nullopt;
        case QXmlStreamReader::StartElement: {
            if (open.size() >= MaxDepth)
                return std::nullopt;
            XmlElement element;
            element.name = reader.name().toString();
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                element.attributes.insert(attribute.name().toString(), attribute.value().toString());
            open.append(std::move(element));
            break;
        }
        case QXmlStreamReader::EndElement: {
            // A closed element passes its text to its parent, after the parent's own text read so
            // far, so each element's text holds its descendants' text in document order; the last
            // element to close is the root.
            XmlElement element = open.takeLast();
            if (open.isEmpty()) {
                root = std::move(element);
            } else {
                open.last().text += element.text;
                open.last().children.append(std::move(element));
            }
            break;
        }
        case QXmlStreamReader::Characters:
            // Text outside the root element, such as whitespace after it, has no element to go to
            // and is dropped.
            if (!open.isEmpty())
                open.last().text += reader.text();
            break;
        default:
            break;
        }
    }
    // hasError catches input that is not well-formed or that ends early; a document without any
    // element leaves root empty.
    if (reader.hasError() || !root)
        return std::nullopt;
    return root;
}
