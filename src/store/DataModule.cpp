// The data module and the rules of the reference table.
#include "store/DataModule.h"

#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "store/Catalog.h"

#include <QDateTime>
#include <QSet>

DataModule* TheDataModule = nullptr;

// The order matters: refreshValueList maps list id n to entry n.
const std::array<int, ValueListCount> ValueListFields = {
    Field::Autor,      Field::Zeitschrift,  Field::Verlag,      Field::Ort,         Field::Herausgeber,
    Field::Hochschule, Field::Organisation, Field::Institution, Field::Schlagworte,
};

DataModule::DataModule(QObject* parent)
    : QObject(parent)
    , source(&table)
{
    // Every record posted gets today's date in Datum.
    table.beforePost = [this](Table& table) { stampChangeDate(table); };
    // The table receives confirmDelete's answer.
    table.beforeDelete = [this](Table& table) { return confirmDelete(table); };
}

void DataModule::createSchema(Table& table)
{
    QList<FieldDef> fields;
    // Fields are created in StandardFields order, so a field's number is its index in that array.
    for (const StandardField& field : StandardFields)
        fields << FieldDef{QString::fromLatin1(field.name), field.type, field.size};
    table.setFields(fields);
}

void DataModule::definePrimaryIndex(Table& table)
{
    table.clearIndexes();
    table.addIndex(IndexDef{QStringLiteral("index_Kuerzel"), {Field::Kuerzel}});
    table.setActiveIndex(QStringLiteral("index_Kuerzel"));
}

Table* DataModule::cloneStructure(bool withFields)
{
    auto* clone = new Table(this);
    clone->setFields(withFields ? table.fields() : QList<FieldDef>());
    for (const IndexDef& index : table.indexes())
        clone->addIndex(index);
    clone->setActiveIndex(table.activeIndex());
    return clone;
}

void DataModule::refreshBibFieldNames()
{
    bibFieldNames.clear();
    for (int n = 0; n < table.fieldCount(); ++n) {
        // The key field gets an empty BibTeX name. Optional fields take their own name,
        // upper-cased and cut to 20 characters.
        if (n < StandardFieldCount)
            bibFieldNames << (n == Field::Kuerzel ? QString() : QString::fromLatin1(StandardFields[n].bibName));
        else
            bibFieldNames << table.fields()[n].name.toUpper().left(20);
    }
}

int DataModule::fieldOfTitle(const QString& title) const
{
    // Every entry is scanned and the last match kept, so if two titles coincide the higher field
    // number wins; -1 means no match.
    int found = -1;
    for (int n = 0; n < bibFieldNames.size(); ++n)
        if (CatalogText(FieldTitleBase + n) == title)
            found = n;
    return found;
}

void DataModule::refreshValueList(int listId)
{
    QStringList& list = valueLists[listId];
    list.clear();
    const int field = ValueListFields[listId];
    // The set holds views rather than copies. Duplicates are dropped on exact, case-sensitive
    // comparison, and the list keeps the order in which values first appear in the table's order.
    QSet<QStringView> seen;
    // Every record counts, also those a filter hides at the moment.
    for (Bookmark record : table.allInOrder()) {
        const QStringView value = table.viewAt(record, field);
        if (!value.isEmpty() && !seen.contains(value)) {
            seen.insert(value);
            list << value.toString();
        }
    }
}

// Today's date, looked up at most once a second: the time-zone lookup behind it costs a file check on every call.
static QDate Today()
{
    static qint64 lookedUpAt = 0;
    static QDate today;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The date is looked up again when the clock went backwards, so a reset clock never keeps an
    // old date.
    if (!today.isValid() || now < lookedUpAt || now - lookedUpAt >= 1000) {
        today = QDate::currentDate();
        lookedUpAt = now;
    }
    return today;
}

void DataModule::stampChangeDate(Table& table)
{
    table.setDate(Field::Datum, Today());
}

bool DataModule::confirmDelete(Table&)
{
    // No question is asked when confirmation is suspended, when no question is installed, or when
    // ConfirmDelete (default true) is off. Each of these cases allows the deletion.
    if (deleteConfirmationSuspended_ || !deleteQuestion_
        || !SettingsFile().readBool(QStringLiteral("Default"), QStringLiteral("ConfirmDelete"), true))
        return true;
    return deleteQuestion_();
}
