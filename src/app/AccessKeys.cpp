// Access keys (the "&" letters of captions) kept distinct among the commands that are reachable together.
#include "app/AccessKeys.h"

namespace {

// A caption as it is shown, with the position of its access key in the shown text (-1 for none).
struct ShownCaption {
    QString text;
    qsizetype key = -1;
};

// "&&" gives a literal "&", and only the first single "&" sets the key, an index into the shown
// text: "Data&base" gives "Database" with key 4, and later single marks are dropped.
ShownCaption Parse(const QString& caption)
{
    ShownCaption shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != u'&' && shown.key < 0)
                shown.key = shown.text.size();
        }
        shown.text += caption[i];
    }
    return shown;
}

// Reverses Parse: each literal "&" is doubled and one "&" is put before the key, so "Database"
// with key 4 becomes "Data&base" again.
QString Compose(const ShownCaption& shown)
{
    QString caption;
    for (qsizetype i = 0; i < shown.text.size(); ++i) {
        if (i == shown.key || shown.text[i] == u'&')
            caption += u'&';
        caption += shown.text[i];
    }
    return caption;
}

bool StartsWord(const QString& text, qsizetype i)
{
    return i == 0 || !text[i - 1].isLetterOrNumber();
}

// Letters are compared in upper case, as taken holds them: with "D" taken, "Data base" gets the
// "b" that starts its second word, index 5.
qsizetype FreeKey(const QString& text, const QSet<QChar>& taken)
{
    const auto free = [&](qsizetype i) { return text[i].isLetterOrNumber() && !taken.contains(text[i].toUpper()); };
    for (qsizetype i = 0; i < text.size(); ++i)
        if (StartsWord(text, i) && free(i))
            return i;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (free(i))
            return i;
    return -1;
}

} // namespace

QChar AccessKeyOf(const QString& caption)
{
    const ShownCaption shown = Parse(caption);
    return shown.key < 0 ? QChar() : shown.text[shown.key].toUpper();
}

QStringList WithDistinctAccessKeys(const QStringList& captions, QSet<QChar>& taken)
{
    QStringList result;
    for (const QString& caption : captions) {
        ShownCaption shown = Parse(caption);
        if (shown.key < 0 || taken.contains(shown.text[shown.key].toUpper()))
            shown.key = FreeKey(shown.text, taken);
        // The key chosen is added at once, so later captions in the same list avoid it too.
        if (shown.key >= 0)
            taken.insert(shown.text[shown.key].toUpper());
        result << Compose(shown);
    }
    return result;
}
