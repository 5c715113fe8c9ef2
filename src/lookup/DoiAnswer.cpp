// Reading the DOI resolver's CSL JSON answer.
#include "exchange/CslJson.h"
#include "lookup/IdentifierAnswers.h"
#include "lookup/SafeXml.h"
#include "platform/ControlCharacters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
// Crossref gives these as arrays of strings; the first is the one a record holds.
void TakeFirstOfLists(QJsonObject& item)
{
    // Only these keys are reduced to their first element; a key that is absent or already a single
    // value is left as it is.
    for (const char* name : {"ISSN", "ISBN", "title", "container-title", "URL"}) {
        const QString key = QLatin1String(name);
        if (item.value(key).isArray())
            item.insert(key, item.value(key).toArray().first());
    }
}

// Decodes decimal and hexadecimal character references, then the named entities quot, apos and
// amp; lt and gt stay encoded. A reference to code zero or beyond 0x10FFFF is removed, and so is
// one too large for toUInt, which yields 0.
QString XmlEntitiesDecoded(QString text)
{
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
    QRegularExpressionMatch match;
    // Scanning resumes after the inserted character, so decoded text is never decoded again:
    // "&#38;#65;" becomes the literal "&#65;", not "A". Decoding amp last has the same effect for
    // "&amp;quot;", which stays "&quot;".
    for (qsizetype at = 0; (match = numeric.match(text, at)).hasMatch();) {
        const char32_t code = match.captured(2).toUInt(nullptr, match.captured(1).isEmpty() ? 10 : 16);
        const QString character = code > 0 && code <= 0x10FFFF ? QString::fromUcs4(&code, 1) : QString();
        text.replace(match.capturedStart(), match.capturedLength(), character);
        at = match.capturedStart() + character.size();
    }
    return text.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// Text between tags for the markup renderer, which knows "&lt;" and "&gt;" only.
QString MarkupText(const QString& text)
{
    // Escaped angle brackets are parked as \x01 and \x02 while entities are decoded, so they come
    // back escaped. Brackets produced by decoding are escaped too: "&lt;b&gt; &#60;" ends as
    // "&lt;b&gt; &lt;". The renderer then never sees a decoded bracket as a tag.
    return XmlEntitiesDecoded(QString(text)
                                  .replace(QStringLiteral("&lt;"), QStringLiteral("\x01"))
                                  .replace(QStringLiteral("&gt;"), QStringLiteral("\x02")))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'\x01', QStringLiteral("&lt;"))
        .replace(u'\x02', QStringLiteral("&gt;"));
}

// The namespace prefix is dropped and case ignored, so "jats:Italic" counts as "italic". An
// unknown tag yields nothing: the tag vanishes, while its text is kept by JatsToMarkup.
QString MarkupTag(const QString& name, bool closing)
{
    const QString local = name.mid(name.indexOf(u':') + 1).toLower();
    if (local == u"italic" || local == u"i" || local == u"em")
        return closing ? QStringLiteral("</I>") : QStringLiteral("<I>");
    if (local == u"bold" || local == u"b" || local == u"strong")
        return closing ? QStringLiteral("</B>") : QStringLiteral("<B>");
    if (local == u"underline" || local == u"u")
        return closing ? QStringLiteral("</U>") : QStringLiteral("<U>");
    if (local == u"title") // a section's heading: a line of its own in bold
        return closing ? QStringLiteral("</B><BR>") : QStringLiteral("<B>");
    // An opening paragraph or section adds nothing; only its end breaks the line.
    if (local == u"p" || local == u"sec")
        return closing ? QStringLiteral("<BR>") : QString();
    if (local == u"br")
        return QStringLiteral("<BR>");
    return {};
}
} // namespace

// The tag pattern needs a letter after "<" (or "</"), so "a < b" stays text, and MarkupText
// escapes it. Text between tags goes through MarkupText, and each tag through MarkupTag.
QString JatsToMarkup(const QString& jats)
{
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z][\\w:.-]*)[^>]*>"));
    QString markup;
    qsizetype at = 0;
    for (auto it = tag.globalMatch(jats); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        markup += MarkupText(jats.mid(at, match.capturedStart() - at));
        markup += MarkupTag(match.captured(2), !match.captured(1).isEmpty());
        at = match.capturedEnd();
    }
    markup += MarkupText(jats.mid(at));
    // Trailing breaks are removed first, then every run of whitespace, newlines included, becomes
    // one blank, so only <BR> breaks lines. "<p>One</p>\n<p>Two</p>" gives "One<BR>\nTwo<BR>", and
    // then "One<BR> Two".
    static const QRegularExpression trailingBreaks(QStringLiteral("(\\s*<BR>)+\\s*$"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return markup.remove(trailingBreaks).replace(blanks, QStringLiteral(" ")).trimmed();
}

// Unreadable for an answer over MaxAnswerBytes, one that is not a JSON object, one that
// ReadCslJson reports a problem with, and one with other than exactly one record. NotFound when
// the record has neither title nor author.
IdentifiedAnswer ReadDoiAnswer(const QByteArray& bytes, const QString& doi)
{
    IdentifiedAnswer answer;
    if (bytes.size() > MaxAnswerBytes)
        return answer;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return answer;
    QJsonObject item = document.object();
    TakeFirstOfLists(item);
    // The flattened item is written back out as compact JSON so that ReadCslJson gets the same
    // kind of input as for an imported file.
    const ForeignReadResult read = ReadCslJson(QJsonDocument(item).toJson(QJsonDocument::Compact));
    if (!read.problem.isEmpty() || read.records.size() != 1)
        return answer;
    ForeignRecord record = read.records.first();
    if (record.value(QStringLiteral("TITLE")).isEmpty() && record.value(QStringLiteral("AUTHOR")).isEmpty()) {
        answer.outcome = LookupAnswer::Outcome::NotFound;
        return answer;
    }
    answer.outcome = LookupAnswer::Outcome::Found;
    // Any key the reader made is dropped, because the key is made when the record is taken into
    // the table.
    record.key.clear();
    record.ignored.clear();
    record.set(QStringLiteral("DOI"), doi, {});
    for (auto& [name, value] : record.fields) {
        value = WithoutControlCharacters(value);
        // Only an abstract holding "<" is read as markup; one without it keeps its text as it is,
        // entities included.
        if (name == u"ABSTRACT" && value.contains(u'<'))
            value = RichAbstract(WithoutControlCharacters(JatsToMarkup(value))); // "&#27;" is one too
    }
    answer.record = record;
    return answer;
}
