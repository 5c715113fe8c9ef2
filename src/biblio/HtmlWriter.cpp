// The HTML writer and its escaping.
#include "biblio/HtmlWriter.h"

#include "platform/CodePage.h"

#include <array>

namespace {

// The HTML 4 names of the characters 161 to 255.
constexpr std::array<const char*, 95> Latin1Entities = {
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",   "laquo",
    "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",
    "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute",
    "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",
    "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute",
    "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash",
    "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// The value of HTML's align attribute for a paragraph alignment; justified and unknown ones align left.
QString AlignName(int alignment)
{
    return alignment == ParaAlignment::Centre  ? QStringLiteral("center")
           : alignment == ParaAlignment::Right ? QStringLiteral("right")
                                               : QStringLiteral("left");
}

constexpr std::array<std::pair<TextStyleSet, const char*>, 8> HtmlTags = {{
    {TextStyle::Italic, "I"},
    {TextStyle::Bold, "B"},
    {TextStyle::Underline, "U"},
    {TextStyle::StrikeOut, "STRIKE"},
    {TextStyle::Bigger, "BIG"},
    {TextStyle::Smaller, "SMALL"},
    {TextStyle::Subscript, "SUB"},
    {TextStyle::Superscript, "SUP"},
}};

} // namespace

QString HtmlEscape(const QString& text)
{
    QString escaped;
    // Reserves an eighth extra for entities; the string still grows past that when needed.
    escaped.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        // Escaping works per UTF-16 unit. The index is u - 161, so 161 maps to the table's first
        // name and 255 to its last. Units above 255 pass through for HtmlEncode to handle.
        const char16_t u = c.unicode();
        if (u == u'<')
            escaped += QLatin1String("&lt;");
        else if (u == u'>')
            escaped += QLatin1String("&gt;");
        else if (u == u'&')
            escaped += QLatin1String("&amp;");
        else if (u == u'"')
            escaped += QLatin1String("&quot;");
        else if (u >= 161 && u <= 255)
            escaped += QLatin1Char('&') + QLatin1String(Latin1Entities[u - 161]) + QLatin1Char(';');
        else
            escaped += c;
    }
    return escaped;
}

QString HtmlColorName(int code, const QString& fallback)
{
    static const char* const names[] = {"black", "silver", "gray",  "white",  "maroon", "red",  "purple", "fuchsia",
                                        "green", "lime",   nullptr, "yellow", "navy",   "blue", "teal",   "aqua"};
    // The range test comes before the lookup, so no code outside 0 to 15 indexes the array.
    if (code < 0 || code > 15 || !names[code])
        return fallback;
    return QLatin1String(names[code]);
}

QByteArray HtmlEncode(const QString& text)
{
    bool fits = true;
    // Fast path: the whole text is encoded in one go, and it is redone character by character only
    // when some character does not fit.
    QByteArray bytes = EncodeWindows1252(text, &fits);
    if (fits)
        return bytes;
    bytes.clear();
    // Works on code points, so a character outside the 16-bit range becomes one reference, not
    // two. "α" gives "&#945;" while plain letters stay single bytes.
    for (const char32_t u : text.toUcs4()) {
        const QString character = QString::fromUcs4(&u, 1);
        bytes += FitsWindows1252(character) ? EncodeWindows1252(character) : "&#" + QByteArray::number(u) + ';';
    }
    return bytes;
}

QString HtmlWriter::open(const QString& fileName, const QString& title, int background, int textColour)
{
    const QString error = file_.open(fileName);
    // The header is written only when the file opened; the error text goes back to the caller
    // either way.
    if (error.isEmpty()) {
        line(QStringLiteral("<HTML>"));
        line(QStringLiteral("<HEAD>"));
        // The bytes are those of HtmlEncode; without this a browser guesses the encoding from its own locale.
        line(QStringLiteral("<META charset=windows-1252>"));
        line(QStringLiteral("<TITLE>") + title + QStringLiteral("</TITLE>"));
        line(QStringLiteral("</HEAD>"));
        line(QStringLiteral("<BODY bgcolor=%1 text=%2>")
                 .arg(HtmlColorName(background, QStringLiteral("white")),
                      HtmlColorName(textColour, QStringLiteral("black"))));
    }
    return error;
}

void HtmlWriter::heading(char level, const QString& text, int alignment)
{
    // level is a character such as '2', giving "<H2 align=center>" for a centred heading.
    line(QStringLiteral("<H%1 align=%2>").arg(QString(QLatin1Char(level)), AlignName(alignment)));
    // The heading text is escaped but the tags are not, and the closing tag goes on the same line
    // as the text.
    line(HtmlEscape(text) + QStringLiteral("</H%1>").arg(QLatin1Char(level)));
}

void HtmlWriter::paragraph(int alignment)
{
    line(QStringLiteral("<P align=") + AlignName(alignment) + QLatin1Char('>'));
}

void HtmlWriter::text(TextStyleSet styles, const QString& text)
{
    QByteArray bytes;
    // Opening tags go in table order and closing tags in reverse, so they nest: italic and bold
    // give "<I><B>text</B></I>".
    for (const auto& [style, tag] : HtmlTags)
        if (styles & style)
            bytes += QByteArray("<") + tag + '>';
    // Escaping comes before encoding. The other way round, the "&" of each "&#N;" reference would
    // be escaped again into "&amp;".
    bytes += HtmlEncode(HtmlEscape(text));
    for (auto it = HtmlTags.rbegin(); it != HtmlTags.rend(); ++it)
        if (styles & it->first)
            bytes += QByteArray("</") + it->second + '>';
    // No line end is written, so consecutive runs join on one line of the file.
    file_.write(bytes);
}

void HtmlWriter::lineBreak()
{
    line(QStringLiteral("<BR>"));
}

void HtmlWriter::spaces(int count)
{
    // A negative count writes nothing; 3 writes "&nbsp;" three times.
    file_.write(QByteArray("&nbsp;").repeated(std::max(count, 0)));
}

QString HtmlWriter::close()
{
    line(QStringLiteral("</P>"));
    line(QString());
    line(QStringLiteral("</BODY>"));
    line(QStringLiteral("</HTML>"));
    // The result of finish is what tells the caller whether the file was written.
    return file_.finish();
}

void HtmlWriter::line(const QString& text)
{
    // Structural lines go through HtmlEncode but not HtmlEscape, so their tags stay markup; each
    // ends with CRLF.
    file_.write(HtmlEncode(text) + "\r\n");
}
