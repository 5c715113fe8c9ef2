// Recognising DOIs and arXiv ids.
#include "lookup/Identifiers.h"

#include <QRegularExpression>
#include <QUrl>

namespace {
// Strips the first of the prefixes the text starts with, ignoring case.
QString WithoutPrefix(const QString& text, std::initializer_list<const char*> prefixes)
{
    for (const char* prefix : prefixes)
        if (text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return text.mid(qsizetype(qstrlen(prefix)));
    return text;
}
} // namespace

std::optional<QString> CleanDoi(const QString& text)
{
    QString doi = WithoutPrefix(text.trimmed(), {"https://doi.org/", "http://doi.org/", "https://dx.doi.org/",
                                                 "http://dx.doi.org/", "doi.org/", "doi:", "doi "});
    if (doi.size() != text.trimmed().size() && doi.contains(u'%'))
        doi = QUrl::fromPercentEncoding(doi.toUtf8());
    doi = doi.trimmed();
    // A registrant code of digits (dotted subdivisions allowed), a slash, then any printable characters.
    static const QRegularExpression form(QStringLiteral("^10\\.\\d{4,9}(\\.\\d+)*/[^\\s\\p{Cc}\\p{Cf}]+$"));
    if (!form.match(doi).hasMatch())
        return std::nullopt;
    return doi;
}

std::optional<QString> CleanArxivId(const QString& text)
{
    QString id = WithoutPrefix(text.trimmed(), {"https://arxiv.org/abs/", "http://arxiv.org/abs/",
                                                "https://export.arxiv.org/abs/", "arxiv.org/abs/", "arxiv:"});
    // New ids: year, month, a four- (to 2014) or five-digit number; old ones: the archive and seven digits.
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{2}(0[1-9]|1[0-2])\\.\\d{4,5}|[a-z]+(-[a-z]+)*(\\.[A-Z]{2})?/\\d{2}(0[1-9]|1[0-2])\\d{3})(v[1-9]\\d*)?$"));
    if (!form.match(id).hasMatch())
        return std::nullopt;
    return id;
}

std::optional<Identifier> ParseIdentifier(const QString& text)
{
    if (const std::optional<QString> doi = CleanDoi(text))
        return Identifier{IdentifierKind::Doi, *doi};
    if (const std::optional<QString> id = CleanArxivId(text))
        return Identifier{IdentifierKind::Arxiv, *id};
    return std::nullopt;
}

QString ArxivIdWithoutVersion(const QString& id)
{
    static const QRegularExpression version(QStringLiteral("v\\d+$"));
    return QString(id).remove(version);
}

QString ArxivDoi(const QString& id)
{
    return QStringLiteral("10.48550/arXiv.") + ArxivIdWithoutVersion(id);
}
