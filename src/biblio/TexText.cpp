// TeX markup rendered as text: a small reader of groups, commands, accents, dashes and quotes.
#include "biblio/TexText.h"

#include "store/Schema.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace {

bool IsTexLetter(QChar c)
{
    // Only ASCII letters make up a control word's name. Any other character after a backslash, "ü"
    // included, makes a one-character command.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The combining mark that an accent command puts on its letter; 0 for any other command.
char16_t AccentMark(const QString& name)
{
    static const QList<std::pair<QString, char16_t>> marks = {
        {QStringLiteral("`"), 0x0300}, {QStringLiteral("'"), 0x0301},  {QStringLiteral("^"), 0x0302},
        {QStringLiteral("~"), 0x0303}, {QStringLiteral("="), 0x0304},  {QStringLiteral("u"), 0x0306},
        {QStringLiteral("."), 0x0307}, {QStringLiteral("\""), 0x0308}, {QStringLiteral("r"), 0x030A},
        {QStringLiteral("H"), 0x030B}, {QStringLiteral("v"), 0x030C},  {QStringLiteral("d"), 0x0323},
        {QStringLiteral("c"), 0x0327}, {QStringLiteral("k"), 0x0328},  {QStringLiteral("b"), 0x0331},
    };
    for (const auto& [command, mark] : marks)
        if (command == name)
            return mark;
    return 0;
}

// The text a command without argument stands for: foreign letters, escaped special characters, the ellipsis and
// the logos of the TeX world, which bibliographies of typesetting literature are full of.
QString CharacterOf(const QString& name)
{
    static const QList<std::pair<QString, QString>> characters = {
        {QStringLiteral("ss"), QStringLiteral("ß")},
        {QStringLiteral("o"), QStringLiteral("ø")},
        {QStringLiteral("O"), QStringLiteral("Ø")},
        {QStringLiteral("ae"), QStringLiteral("æ")},
        {QStringLiteral("AE"), QStringLiteral("Æ")},
        {QStringLiteral("oe"), QStringLiteral("œ")},
        {QStringLiteral("OE"), QStringLiteral("Œ")},
        {QStringLiteral("aa"), QStringLiteral("å")},
        {QStringLiteral("AA"), QStringLiteral("Å")},
        {QStringLiteral("l"), QStringLiteral("ł")},
        {QStringLiteral("L"), QStringLiteral("Ł")},
        {QStringLiteral("i"), QStringLiteral("ı")},
        {QStringLiteral("j"), QStringLiteral("ȷ")},
        {QStringLiteral("&"), QStringLiteral("&")},
        {QStringLiteral("%"), QStringLiteral("%")},
        {QStringLiteral("$"), QStringLiteral("$")},
        {QStringLiteral("#"), QStringLiteral("#")},
        {QStringLiteral("_"), QStringLiteral("_")},
        {QStringLiteral("{"), QStringLiteral("{")},
        {QStringLiteral("}"), QStringLiteral("}")},
        {QStringLiteral(" "), QStringLiteral(" ")},
        {QStringLiteral("ldots"), QStringLiteral("…")},
        {QStringLiteral("dots"), QStringLiteral("…")},
        {QStringLiteral("TeX"), QStringLiteral("TeX")},
        {QStringLiteral("LaTeX"), QStringLiteral("LaTeX")},
        {QStringLiteral("LaTeXe"), QStringLiteral("LaTeX2ε")},
        {QStringLiteral("BibTeX"), QStringLiteral("BibTeX")},
        {QStringLiteral("SliTeX"), QStringLiteral("SliTeX")},
        {QStringLiteral("AmS"), QStringLiteral("AMS")},
        {QStringLiteral("AmSTeX"), QStringLiteral("AMS-TeX")},
        {QStringLiteral("AMSTeX"), QStringLiteral("AMS-TeX")},
        {QStringLiteral("METAFONT"), QStringLiteral("METAFONT")},
        {QStringLiteral("MF"), QStringLiteral("METAFONT")},
        {QStringLiteral("METAPOST"), QStringLiteral("METAPOST")},
        {QStringLiteral("MP"), QStringLiteral("METAPOST")},
        {QStringLiteral("eTeX"), QStringLiteral("ε-TeX")},
        {QStringLiteral("pdfTeX"), QStringLiteral("pdfTeX")},
        {QStringLiteral("pdfLaTeX"), QStringLiteral("pdfLaTeX")},
        {QStringLiteral("XeTeX"), QStringLiteral("XeTeX")},
        {QStringLiteral("XeLaTeX"), QStringLiteral("XeLaTeX")},
        {QStringLiteral("LuaTeX"), QStringLiteral("LuaTeX")},
        {QStringLiteral("LuaLaTeX"), QStringLiteral("LuaLaTeX")},
        {QStringLiteral("ConTeXt"), QStringLiteral("ConTeXt")},
    };
    for (const auto& [command, character] : characters)
        if (command == name)
            return character;
    return {};
}

bool IsFontSwitch(const QString& name)
{
    // These switches take no argument: the switch vanishes, and the text it applies to passes
    // through unchanged.
    static const QStringList switches = {"em",      "it",      "bf",       "sc",         "rm",      "sf",
                                         "tt",      "sl",      "up",       "normalfont", "itshape", "bfseries",
                                         "scshape", "upshape", "mdseries", "slshape"};
    return switches.contains(name);
}

bool IsTextCommand(const QString& name)
{
    static const QStringList commands = {"emph",   "textit", "textbf", "textsc",     "textrm", "textsf",
                                         "texttt", "textsl", "textup", "textnormal", "mbox"};
    return commands.contains(name);
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// TeX reads a run of blanks and line breaks as one blank; BibTeX files wrap long values over several lines.
QString CollapsedBlanks(const QString& value)
{
    QString collapsed;
    collapsed.reserve(value.size());
    // Each blank that follows another blank is dropped and the rest become ' '. For example, "a
    // \n\t b" gives "a b". A leading or trailing blank stays as one blank, because nothing is
    // trimmed.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (!IsBlank(value[i]))
            collapsed += value[i];
        else if (i == 0 || !IsBlank(value[i - 1]))
            collapsed += u' ';
    }
    return collapsed;
}

// True when the value holds anything that rendering would change; most values hold nothing of the kind.
bool HoldsMarkup(const QString& value)
{
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = value[i];
        // The test covers everything the renderer or CollapsedBlanks would change: a backslash, a
        // brace, '~', '$', a tab or line break, or a space followed by any blank.
        if (c == u'\\' || c == u'{' || c == u'}' || c == u'~' || c == u'$' || (IsBlank(c) && c != u' '))
            return true;
        if (c == u' ' && i + 1 < n && IsBlank(value[i + 1]))
            return true;
        // Only a doubled dash, backquote or quote counts. A lone hyphen or apostrophe renders as
        // itself, so "O'Brien" or "a-b" returns unchanged.
        if ((c == u'-' || c == u'`' || c == u'\'') && i + 1 < n && value[i + 1] == c)
            return true;
    }
    return false;
}

// Reads s_ from left to right with the single cursor i_. item picks a handler by the character at
// i_, and each handler moves i_ past what it consumed and appends its text to out. Groups and
// arguments recurse through groupContent and item. Only a reference to the source is held, so the
// source must outlive the renderer.
class Renderer {
public:
    explicit Renderer(const QString& source)
        : s_(source)
    {}

    QString run()
    {
        QString out;
        out.reserve(s_.size());
        while (i_ < s_.size()) {
            if (s_[i_] == u'}') { // a closing brace without its opening one is data
                out += s_[i_++];
                continue;
            }
            item(out);
        }
        return out;
    }

private:
    bool atEnd() const { return i_ >= s_.size(); }

    // The inside of a group whose opening brace was read; true when its closing brace was found.
    bool groupContent(QString& out)
    {
        while (!atEnd()) {
            if (s_[i_] == u'}') {
                ++i_;
                return true;
            }
            item(out);
        }
        // The text ended inside the group. What was read is already in out, so an unclosed "{abc"
        // renders as "abc".
        return false;
    }

    void item(QString& out)
    {
        const QChar c = s_[i_];
        if (c == u'{') {
            ++i_;
            // The braces are dropped and only the inside is rendered, so "{Knuth}" gives "Knuth".
            groupContent(out);
        } else if (c == u'\\') {
            command(out);
        } else if (c == u'$') {
            math(out);
        } else if (c == u'~') {
            out += QChar(0x00A0);
            ++i_;
        } else if (c == u'-') {
            dashes(out);
        } else if ((c == u'`' || c == u'\'') && i_ + 1 < s_.size() && s_[i_ + 1] == c) {
            // "``" gives the opening curly quote and "''" the closing one. A single ` or ' falls
            // through to plainRun and stays as it is.
            out += c == u'`' ? QChar(0x201C) : QChar(0x201D);
            i_ += 2;
        } else {
            plainRun(out);
        }
    }

    // Lists every character that item hands to a handler other than plainRun. plainRun stops
    // before these so that item can choose again.
    static bool IsSpecial(QChar c)
    {
        return c == u'{' || c == u'}' || c == u'\\' || c == u'$' || c == u'~' || c == u'-' || c == u'`' || c == u'\'';
    }

    // Characters without a meaning of their own are copied as one piece.
    void plainRun(QString& out)
    {
        // The first character is always copied, even a special one such as a lone quote, so the
        // run always advances i_.
        const qsizetype start = i_++;
        while (!atEnd() && !IsSpecial(s_[i_]))
            ++i_;
        out += QStringView(s_).mid(start, i_ - start);
    }

    void dashes(QString& out)
    {
        int run = 0;
        while (!atEnd() && s_[i_] == u'-') {
            ++run;
            ++i_;
        }
        // Every full three dashes make an em dash, and a remaining two make an en dash. For
        // example, five dashes give an em dash followed by an en dash.
        for (; run >= 3; run -= 3)
            out += QChar(0x2014);
        if (run == 2)
            out += QChar(0x2013);
        else if (run == 1)
            out += u'-';
    }

    // Math is copied as written up to the closing "$" (or the end).
    void math(QString& out)
    {
        const qsizetype start = i_++;
        while (!atEnd() && s_[i_] != u'$')
            i_ += s_[i_] == u'\\' ? 2 : 1;
        // The closing '$' is copied with the math, so "$x^2$" stays whole. The std::min clamps i_
        // when the closing sign is missing or a final backslash stepped past the end.
        i_ = std::min(i_ + 1, s_.size());
        out += QStringView(s_).mid(start, i_ - start);
    }

    void skipBlanks()
    {
        // Only ' ' needs skipping, because CollapsedBlanks has already turned tabs and line breaks
        // into spaces.
        while (!atEnd() && s_[i_] == u' ')
            ++i_;
    }

    // A command's argument as TeX reads it: after blanks, a group, a command or one character; none at the
    // end of the text or of the enclosing group.
    std::optional<QString> argument()
    {
        skipBlanks();
        // std::nullopt means there is no argument at all. A "{}" instead yields an empty string,
        // and the accent code treats the two differently.
        if (atEnd() || s_[i_] == u'}')
            return std::nullopt;
        QString argument;
        if (s_[i_] == u'{') {
            ++i_;
            groupContent(argument);
        } else if (s_[i_] == u'\\') {
            command(argument);
        } else {
            // A surrogate pair is taken as one character, so the argument never splits a character
            // outside the Basic Multilingual Plane.
            const qsizetype length = s_[i_].isHighSurrogate() && i_ + 1 < s_.size() ? 2 : 1;
            argument = s_.mid(i_, length);
            i_ += length;
        }
        return argument;
    }

    void command(QString& out)
    {
        const qsizetype start = i_++;
        // A backslash at the very end of the text is kept as a backslash.
        if (atEnd()) {
            out += u'\\';
            return;
        }
        // A control word's name is the whole run of letters; any other name is exactly one
        // character. So "\ae x" has the name "ae" and "\'e" has the name "'".
        qsizetype end = i_ + 1;
        if (IsTexLetter(s_[i_]))
            while (end < s_.size() && IsTexLetter(s_[end]))
                ++end;
        const QString name = s_.mid(i_, end - i_);
        const bool controlWord = IsTexLetter(name[0]);
        i_ = end;
        const auto asWritten = [&] { return QStringView(s_).mid(start, i_ - start); };

        // An accent takes the next argument. "\'e" composes the acute onto 'e'. "\'\i" first
        // renders "\i" to the dotless i through command, and Accented turns it back into i.
        if (const char16_t mark = AccentMark(name)) {
            const std::optional<QString> base = argument();
            // With nothing to accent, for example a "\'" at the end of a group, the command stays
            // as written.
            if (!base)
                out += asWritten();
            else if (base->isEmpty())
                out += controlWord ? QString() : name; // "\~{}" is the accent on its own
            else
                out += Accented(*base, mark);
            return;
        }
        if (const QString character = CharacterOf(name); !character.isEmpty()) {
            out += character;
            // TeX swallows the blanks after a control word, so "\aa ge" gives "åge". After a
            // control symbol such as "\&", the blank stays.
            if (controlWord)
                skipBlanks();
            return;
        }
        if (IsFontSwitch(name)) {
            // The following blanks go too, so "{\em word}" gives "word".
            skipBlanks();
            return;
        }
        if (IsTextCommand(name)) {
            const std::optional<QString> text = argument();
            // Only the rendered argument remains: "\emph{a}" gives "a". With no argument the
            // command stays as written.
            out += text ? QStringView(*text) : asWritten();
            return;
        }
        // An unknown command keeps its name and each brace group directly after it, with the
        // inside rendered, so "\cite{x}" stays "\cite{x}". The closing brace is added only when
        // the group was closed.
        out += asWritten();
        while (!atEnd() && s_[i_] == u'{') {
            ++i_;
            out += u'{';
            if (groupContent(out))
                out += u'}';
        }
    }

    // The first character of the text with the mark composed onto it; a dotless i or j takes its dot back
    // off, as an accent over it means the accented i or j.
    static QString Accented(const QString& text, char16_t mark)
    {
        // The callers only pass a non-empty text. The mark lands on the first character alone, so
        // "\'{ab}" gives "áb". NFC composes the letter and mark where Unicode has a single
        // character for them; otherwise the combining mark stays after the letter.
        const qsizetype length = text[0].isHighSurrogate() && text.size() > 1 ? 2 : 1;
        QString head = text.left(length);
        if (head == u"ı")
            head = QStringLiteral("i");
        else if (head == u"ȷ")
            head = QStringLiteral("j");
        head += QChar(mark);
        return head.normalized(QString::NormalizationForm_C) + text.mid(length);
    }

    const QString& s_;
    // The one read position, shared by every handler and by the recursive calls.
    qsizetype i_ = 0;
};

} // namespace

QString TexToText(const QString& value)
{
    // Most values return unchanged without being copied or read again.
    if (!HoldsMarkup(value))
        return value;
    // CollapsedBlanks runs first, so the renderer sees only ' ' as a blank. The local source
    // outlives the Renderer, which holds a reference to it.
    const QString source = CollapsedBlanks(value);
    return Renderer(source).run();
}

QString DisplayText(int field, const QString& value)
{
    // The key and the URL hold characters such as '~', '%' and '_' that must not be rendered.
    if (field == Field::Kuerzel || field == Field::URL)
        return value;
    return TexToText(value);
}

QString DisplayTextByLine(int field, const QString& value)
{
    QString shown;
    qsizetype start = 0;
    // i runs up to value.size() so that the last segment, which has no line end after it, is
    // rendered too. Each '\r' and '\n' is copied as it is, so "a--b\r\nc" gives "a–b\r\nc".
    // Rendering line by line also keeps CollapsedBlanks from joining the lines.
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] != u'\r' && value[i] != u'\n')
            continue;
        shown += DisplayText(field, value.sliced(start, i - start));
        if (i < value.size())
            shown += value[i];
        start = i + 1;
    }
    return shown;
}
