// Rules of the record editor that need no window: caption, record counter, gender codes, fixed entry lists.
#include "editor/EditorRules.h"

#include "editor/FieldLayout.h"
#include "store/Catalog.h"

#include <QRegularExpression>

QString EditorCaption(const Table& table)
{
    QString name = table.text(Field::Autor);
    if (name.isEmpty())
        name = table.text(Field::Herausgeber);
    if (name.isEmpty())
        name = table.text(Field::Zeitschrift);
    return CatalogText(538) + QStringLiteral(": ") + name;
}

QString RecordCounterText(const Table& table)
{
    // For the third of 120 records this gives "3/120".
    return QString::number(table.recNo()) + QLatin1Char('/') + QString::number(table.recordCount());
}

QStringList GenderCaptions()
{
    return {"Single Female", "Single Male", "Plural Female", "Plural Male", "Single Neutral", "Plural Neutral"};
}

QStringList GenderCodes()
{
    return {"sf", "sm", "pf", "pm", "sn", "pn"};
}

int GenderEntry(const QString& code)
{
    // An unknown code also gives -1, as indexOf then finds no entry.
    return code.isEmpty() ? -1 : int(GenderCodes().indexOf(code));
}

QString GenderCode(int entry)
{
    // value() gives an empty string for any index outside 0 to 5, not only for -1.
    return GenderCodes().value(entry);
}

bool KeyHeldByAnother(const Table& table, const QString& key)
{
    const Bookmark own = table.state() == Table::State::Insert ? 0 : table.bookmark();
    for (Bookmark record : table.allInOrder())
        if (record != own && table.viewAt(record, Field::Kuerzel) == key)
            return true;
    return false;
}

int KeyWarning(const Table& table)
{
    const QString key = table.text(Field::Kuerzel);
    // Insert always counts as typed; in Edit, the key counts only when it differs from the stored
    // one, so a record that keeps its old key is not warned again; in any other state the result
    // is 0.
    const bool typed =
        table.state() == Table::State::Insert
        || (table.state() == Table::State::Edit && key != table.valueAt(table.bookmark(), Field::Kuerzel));
    if (!typed)
        return 0;
    if (key.isEmpty())
        return 39;
    return KeyHeldByAnother(table, key) ? 37 : 0;
}

bool IsUntouchedNewRecord(const Table& table)
{
    if (table.state() != Table::State::Insert)
        return false;
    for (int field = 0; field < table.fieldCount(); ++field) {
        const QString value = table.text(field);
        // The type field may hold the first entry type's value, which a new record starts with,
        // and the record still counts as untouched.
        if (!value.isEmpty() && !(field == Field::Typ && value == QLatin1String(EntryTypes[0].value)))
            return false;
    }
    return true;
}

QString UnbrokenCaption(const QString& caption)
{
    // A letter, hyphen, space and lower-case letter are joined: "Anno- tation" becomes
    // "Annotation", while "Stock- Market" stays as it is because an upper-case letter follows.
    static const QRegularExpression brokenWord(QStringLiteral("(\\p{L})- (\\p{Ll})"));
    return QString(caption).replace(brokenWord, QStringLiteral("\\1\\2"));
}

QStringList StatusValues()
{
    return {"purchased", "ordered", "wishlist", "lent"};
}
