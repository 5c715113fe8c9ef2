// The RTF writer.
#include "biblio/RtfWriter.h"

#include "platform/CodePage.h"

QByteArray RtfEncode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The three RTF special characters get a backslash; other ASCII goes through as it is.
        if (u == u'\\' || u == u'{' || u == u'}') {
            bytes += '\\';
            bytes += char(u);
        } else if (u < 0x80) {
            bytes += char(u);
        } else {
            bool fits = true;
            const QByteArray encoded = EncodeWindows1252(QString(c), &fits);
            // Readers take \uN as a signed 16-bit number and skip the one fallback character after it.
            bytes += fits ? encoded : QByteArray("\\u") + QByteArray::number(qint16(u)) + '?';
        }
    }
    return bytes;
}

QString RtfWriter::open(const QString& fileName, const QString& title, const QString& author)
{
    const QString error = file_.open(fileName);
    if (!error.isEmpty())
        return error;
    // The info group opened here is closed after the optional author and title; the outer group
    // stays open until close.
    file_.write("{\\rtf1\\ansi\\deff0{\\info");
    if (!author.isEmpty())
        file_.write("{\\author " + RtfEncode(author) + '}');
    if (!title.isEmpty())
        file_.write("{\\title " + RtfEncode(title) + '}');
    file_.write("}\r\n");
    return {};
}

void RtfWriter::setFontSize(int points)
{
    // RTF sizes are in half points: 12 points writes "\fs24 ".
    file_.write("\\fs" + QByteArray::number(2 * points) + ' ');
}

void RtfWriter::setAlignment(int alignment)
{
    static const char* const codes[] = {"\\ql", "\\qc", "\\qr", "", "\\qj"};
    // An alignment outside 0 to Justified writes no code, only the space.
    if (alignment >= 0 && alignment <= ParaAlignment::Justified)
        file_.write(codes[alignment]);
    file_.write(" ");
}

void RtfWriter::setStyle(TextStyleSet styles)
{
    static const std::pair<TextStyleSet, const char*> codes[] = {
        {TextStyle::Bold, "\\b"},
        {TextStyle::Italic, "\\i"},
        {TextStyle::Shadow, "\\shad"},
        {TextStyle::Hidden, "\\v"},
        {TextStyle::Underline, "\\ul"},
        {TextStyle::StrikeOut, "\\strike"},
        {TextStyle::Superscript, "\\super "},
        {TextStyle::Subscript, "\\sub "},
    };
    // \plain resets every character property first, so styles not in the set are switched off; the
    // final space ends the last control word.
    QByteArray bytes("\\plain");
    for (const auto& [style, code] : codes)
        if (styles & style)
            bytes += code;
    file_.write(bytes + ' ');
}

void RtfWriter::text(const QString& text)
{
    file_.write(RtfEncode(text));
}

void RtfWriter::paragraph(const QString& text)
{
    file_.write(RtfEncode(text) + "\\par\r\n");
}

QString RtfWriter::close()
{
    file_.write("}");
    return file_.finish();
}
