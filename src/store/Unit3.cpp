// The data module and the rules of the reference table.
#include "store/Unit3.h"

#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "store/Catalog.h"

#include <QDateTime>
#include <QSet>

// Stays null until the code that builds the data module stores it here, so nothing may use it
// before that.
TDataModule1* DataModule1 = nullptr;

// UpdateQuelle indexes this array directly with a list id, so its order fixes which field each
// list reads. For example, list 0 is Autor and list 8 is Schlagworte.
const std::array<int, ValueListCount> ValueListFields = {
    Field::Autor, Field::Zeitschrift, Field::Verlag, Field::Ort, Field::Herausgeber,
    Field::Hochschule, Field::Organisation, Field::Institution, Field::Schlagworte,
};

// DataSourceMain is built on Main's address, so Main has to be declared before it in the class and
// be constructed first.
TDataModule1::TDataModule1(QObject* parent)
    : QObject(parent)
    , DataSourceMain(&Main)
{
    // From here on, every post on Main stamps the date, and every delete on Main goes through
    // MainBeforeDelete. The lambdas capture this, and they sit on a member of this same object.
    Main.beforePost = [this](Table& table) { MainBeforePost(table); };
    Main.beforeDelete = [this](Table& table) { return MainBeforeDelete(table); };
}

void TDataModule1::CreateMainSchema(Table& table)
{
    // Field number n becomes StandardFields[n], because the definitions keep their order. Other
    // code relies on that when it looks up names by field number.
    QList<FieldDef> fields;
    for (const StandardField& field : StandardFields)
        fields << FieldDef{QString::fromLatin1(field.name), field.type, field.size};
    table.setFields(fields);
}

void TDataModule1::DefinePrimaryIndex(Table& table)
{
    // Clearing first leaves the key index as the only index, whatever the table held before.
    table.clearIndexes();
    table.addIndex(IndexDef{QStringLiteral("index_Kuerzel"), {Field::Kuerzel}});
    table.setActiveIndex(QStringLiteral("index_Kuerzel"));
}

Table* TDataModule1::CloneMainStructure(bool withFields)
{
    // The clone is given the module as its QObject parent, so the module deletes it at the latest.
    // With withFields false, the clone has no fields but still gets Main's indexes and active
    // index.
    auto* clone = new Table(this);
    clone->setFields(withFields ? Main.fields() : QList<FieldDef>());
    for (const IndexDef& index : Main.indexes())
        clone->addIndex(index);
    clone->setActiveIndex(Main.activeIndex());
    return clone;
}

// Run this again whenever Main's fields change, because OptionalFieldCount and FeldTitel2FeldNr
// both depend on the list's length. The key field gets an empty name. An optional field called
// Shelf at number 45 becomes SHELF.
void TDataModule1::init_alle_felder()
{
    BibFieldNames.clear();
    for (int n = 0; n < Main.fieldCount(); ++n) {
        if (n < StandardFieldCount)
            BibFieldNames << (n == Field::Kuerzel ? QString() : QString::fromLatin1(StandardFields[n].bibName));
        else
            BibFieldNames << Main.fields()[n].name.toUpper().left(20);
    }
}

// The loop never stops early, so the last field whose catalogue title matches wins. The result is
// -1 when none matches.
int TDataModule1::FeldTitel2FeldNr(const QString& title) const
{
    int found = -1;
    for (int n = 0; n < BibFieldNames.size(); ++n)
        if (CatalogText(FieldTitleBase + n) == title)
            found = n;
    return found;
}

// listId must be 0 to 8, because ValueListFields is indexed without a check. The operator[] call
// creates the list on its first refresh.
void TDataModule1::UpdateQuelle(int listId)
{
    QStringList& list = ValueLists[listId];
    list.clear();
    const int field = ValueListFields[listId];
    // seen holds views into Main's own storage, so Main must not change during the loop. Values
    // keep their first-seen order, and empty values are left out.
    QSet<QStringView> seen;
    // Every record counts, also those a filter hides at the moment.
    for (Bookmark record : Main.allInOrder()) {
        const QStringView value = Main.viewAt(record, field);
        if (!value.isEmpty() && !seen.contains(value)) {
            seen.insert(value);
            list << value.toString();
        }
    }
}

// Today's date, looked up at most once a second: the time-zone lookup behind it costs a file check on every call.
static QDate Today()
{
    // The cache is shared by every caller. now < lookedUpAt catches a clock that was set back.
    static qint64 lookedUpAt = 0;
    static QDate today;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Suppose the last lookup was at 5000 ms. At 5999 the cached date is returned, and at 6000 it
    // is looked up again.
    if (!today.isValid() || now < lookedUpAt || now - lookedUpAt >= 1000) {
        today = QDate::currentDate();
        lookedUpAt = now;
    }
    return today;
}

void TDataModule1::MainBeforePost(Table& table) { table.setDate(Field::Datum, Today()); }

bool TDataModule1::MainBeforeDelete(Table&)
{
    // The suspension is checked before anything else, so the settings file is not read during a
    // bulk deletion. A missing ConfirmDelete key counts as true.
    if (deleteConfirmationSuspended_ || !SettingsFile().readBool(QStringLiteral("Default"), QStringLiteral("ConfirmDelete"), true))
        return true;
    // No is the default button, so only an explicit Yes lets the delete go on.
    return dialogs().message(CatalogText(52), Buttons::YesNoDefaultNo, Beep::Question) == Answer::Yes;
}
