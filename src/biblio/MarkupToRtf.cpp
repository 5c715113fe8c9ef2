// The markup converter.
#include "biblio/MarkupToRtf.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <array>

namespace {

constexpr std::array<int, 7> FontTagSizes = {6, 9, 12, 15, 18, 22, 30}; // FONT size 1 to 6, then any other
constexpr std::array<int, 7> HeadingSizes = {6, 9, 12, 15, 18, 22, 27}; // H1 to H7

// Only these names are decoded; any other "&name;" stays as typed, through entity().
const QHash<QString, QString>& Entities()
{
    static const QHash<QString, QString> entities = {
        {QStringLiteral("Ouml"), QStringLiteral("Ö")},  {QStringLiteral("ouml"), QStringLiteral("ö")},
        {QStringLiteral("Auml"), QStringLiteral("Ä")},  {QStringLiteral("auml"), QStringLiteral("ä")},
        {QStringLiteral("Uuml"), QStringLiteral("Ü")},  {QStringLiteral("uuml"), QStringLiteral("ü")},
        {QStringLiteral("szlig"), QStringLiteral("ß")}, {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},
    };
    return entities;
}

// The font and colour for the next text; an invalid colour means the run keeps its default colour.
struct Look {
    QFont font;
    QColor colour;
};

// name=value items of a tag's attribute text, names in lower case.
QHash<QString, QString> Attributes(QString text)
{
    static const QRegularExpression aroundEquals(QStringLiteral(R"(\s*=\s*)"));
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    // Quotes are dropped and blanks around "=" closed up before splitting, so size = "3"
    // color='#FF0000' becomes size=3 and color=#FF0000. Values keep their case, and an item
    // without "=" or starting with it is skipped.
    text.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).replace(aroundEquals, QStringLiteral("="));
    QHash<QString, QString> items;
    for (const QString& item : text.split(blanks, Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals > 0)
            items.insert(item.left(equals).toLower(), item.mid(equals + 1));
    }
    return items;
}

// The colour of "#RRGGBB"; the first character is skipped whatever it is.
std::optional<QColor> HexColour(const QString& value)
{
    static const QRegularExpression sixHex(QStringLiteral("^[0-9A-Fa-f]{6}"));
    // Anything after the six digits is ignored, because the pattern is anchored only at the start.
    // "#ff8000" gives red 255, green 128, blue 0.
    const QString digits = value.mid(1);
    if (!sixHex.match(digits).hasMatch())
        return std::nullopt;
    return QColor(digits.left(2).toInt(nullptr, 16), digits.mid(2, 2).toInt(nullptr, 16),
                  digits.mid(4, 2).toInt(nullptr, 16));
}

class Renderer {
public:
    explicit Renderer(QTextDocument* document)
        : document_(document)
        , cursor_(document)
    {
        // The cursor starts at 0 in the cleared document and moves forward as text and blocks are
        // inserted.
        document->clear();
        look_.font = document->defaultFont();
    }

    bool render(const QString& markup)
    {
        qsizetype i = 0;
        // Each step moves i forward: a tag to just past its ">", an entity past its ";", and
        // anything else by one character.
        while (i < markup.size()) {
            const QChar c = markup[i];
            if (c == u'<') {
                i = tag(markup, i + 1);
                if (failed_)
                    break;
            } else if (c == u'&') {
                i = entity(markup, i);
            } else {
                // Line ends in the markup are dropped; only BR, LI and /UL make new lines.
                if (c != u'\r' && c != u'\n')
                    pending_ += c;
                ++i;
            }
        }
        // Text after the last tag is flushed before the lists are formed, so its blocks exist when
        // bullets are applied.
        flush();
        bulletLists();
        return !failed_;
    }

private:
    qsizetype entity(const QString& markup, qsizetype at)
    {
        const qsizetype semicolon = markup.indexOf(QLatin1Char(';'), at + 1);
        // The name between "&" and ";" may be at most 7 characters: in "&szlig;" the ";" is 6 past
        // "&". A lone or unknown "&" is kept as text, and reading goes on after it.
        if (semicolon > at && semicolon - at <= 8) {
            const auto found = Entities().constFind(markup.mid(at + 1, semicolon - at - 1));
            if (found != Entities().constEnd()) {
                pending_ += *found;
                return semicolon + 1;
            }
        }
        pending_ += markup[at];
        return at + 1;
    }

    // Reads the tag after "<" and acts on it; returns where the text goes on.
    qsizetype tag(const QString& markup, qsizetype at)
    {
        // An unclosed "<" takes the rest of the markup as one tag; end + 1 then passes the end and
        // stops the loop.
        qsizetype end = markup.indexOf(QLatin1Char('>'), at);
        if (end < 0)
            end = markup.size();
        const QString inside = markup.mid(at, end - at).trimmed();
        const qsizetype blank = inside.indexOf(QLatin1Char(' '));
        const QString name = (blank < 0 ? inside : inside.left(blank)).toUpper();
        // Text read so far is inserted with the look that held before this tag acts.
        flush();
        act(name, Attributes(blank < 0 ? QString() : inside.mid(blank + 1)));
        // From the first tag on, runs carry look_ explicitly.
        styled_ = true;
        return end + 1;
    }

    void act(const QString& name, const QHash<QString, QString>& attributes)
    {
        static const QRegularExpression heading(QStringLiteral("^(/?)H([1-7])$"));
        const QRegularExpressionMatch headingMatch = heading.match(name);
        if (name == u"FONT") {
            stack_.push_back(look_);
            if (attributes.contains(QStringLiteral("size"))) {
                bool ok = false;
                const int size = attributes.value(QStringLiteral("size")).toInt(&ok);
                // A size that is not a number still sets a size, the last table value, because 0
                // is outside 1 to 6. Rendering then stops after this tag.
                failed_ = !ok;
                // size=3 gives 12 points; size=9 gives 30.
                look_.font.setPointSize(size >= 1 && size <= 6 ? FontTagSizes[size - 1] : FontTagSizes.back());
            }
            if (attributes.contains(QStringLiteral("color"))) {
                const std::optional<QColor> colour = HexColour(attributes.value(QStringLiteral("color")));
                // Keeps an earlier size failure; a bad colour leaves the colour as it was.
                failed_ = failed_ || !colour;
                look_.colour = colour.value_or(look_.colour);
            }
        } else if (headingMatch.hasMatch() && headingMatch.captured(1).isEmpty()) {
            stack_.push_back(look_);
            // H1 to H7 push the look as FONT does, so "/H2" or "/FONT" restores whatever held
            // before the latest of either; H3 gives 12 points.
            look_.font.setPointSize(HeadingSizes[headingMatch.captured(2).toInt() - 1]);
        } else if (name == u"/FONT" || headingMatch.hasMatch()) {
            if (!stack_.empty()) {
                look_ = stack_.back();
                stack_.pop_back();
            }
        } else if (name == u"B" || name == u"/B") {
            look_.font.setBold(name == u"B");
        } else if (name == u"I" || name == u"/I") {
            look_.font.setItalic(name == u"I");
        } else if (name == u"U" || name == u"/U") {
            look_.font.setUnderline(name == u"U");
        } else if (name == u"UL") {
            // A nested UL is ignored, so the list runs from the outermost UL to the first /UL.
            if (listStart_ < 0)
                listStart_ = cursor_.position();
        } else if (name == u"/UL") {
            closeList();
            // The list's end is recorded before these two blocks, so the empty line that follows
            // is not bulleted.
            cursor_.insertBlock();
            cursor_.insertBlock();
        } else if (name == u"BR" || name == u"LI") {
            cursor_.insertBlock();
        }
    }

    void flush()
    {
        if (pending_.isEmpty())
            return;
        QTextCharFormat format;
        if (styled_) {
            format.setFont(look_.font);
            if (look_.colour.isValid())
                format.setForeground(look_.colour);
        }
        cursor_.insertText(pending_, format);
        pending_.clear();
    }

    void closeList()
    {
        // Only an open list is recorded; a /UL without a UL adds nothing.
        if (listStart_ >= 0)
            lists_.push_back({listStart_, cursor_.position()});
        listStart_ = -1;
    }

    // The lines that begin inside a list, and a list's first line when the list starts it with text, get bullets.
    void bulletLists()
    {
        closeList();
        for (const auto& [start, end] : lists_) {
            QTextList* list = nullptr;
            for (QTextBlock block = document_->findBlock(start); block.isValid() && block.position() <= end;
                 block = block.next()) {
                const bool begunInside =
                    block.position() > start || (block.position() == start && !block.text().isEmpty());
                if (!begunInside)
                    continue;
                // The first qualifying block creates a disc list and later blocks in the range
                // join it, so each recorded range becomes one list.
                if (list)
                    list->add(block);
                else
                    list = QTextCursor(block).createList(QTextListFormat::ListDisc);
            }
        }
    }

    QTextDocument* document_;
    QTextCursor cursor_;
    Look look_;
    std::vector<Look> stack_;
    QString pending_;
    bool styled_ = false; // text before the first tag keeps the document's own formatting
    bool failed_ = false;
    int listStart_ = -1;
    std::vector<std::pair<int, int>> lists_;
};

} // namespace

bool MarkupToRichEdit(const QString& markup, QTextDocument* document)
{
    return Renderer(document).render(markup);
}
