// The user's own text fields after the 45 standard ones: their names, their settings and the table's rebuild.
#include "store/OptionalFields.h"

#include "platform/IniFile.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QRegularExpression>

namespace {

// Section of the settings file that holds the optional field names and their count.
const QString OptionalFieldsSection = QStringLiteral("OptFelder");
// Section of the settings file that holds one show-in-list flag per field number.
const QString ListView = QStringLiteral("ListView");

// The key is built from the absolute field number: field 45, the first optional one, gives
// "Field[45]".
QString ListKey(int field)
{
    return QStringLiteral("Field[%1]").arg(field);
}
// The key is built from the 0-based optional index, not the field number: the first optional field
// is "OptFeld0".
QString NameKey(int k)
{
    return QStringLiteral("OptFeld%1").arg(k);
}

} // namespace

// The name becomes the field's BibTeX name too, so it keeps to the characters a BibTeX field name may hold.
FieldNameProblem CheckNewFieldName(const Table& table, const QString& name)
{
    // Static, so the pattern is built once. It accepts a letter followed by letters, digits, "_"
    // or "-": "Note_2" passes, "2nd" and "a b" do not.
    static const QRegularExpression bibName(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]*$"));
    // The checks run in a fixed order, so a taken name reports Taken even if its characters are
    // also invalid.
    if (table.fieldIndex(name) >= 0)
        return FieldNameProblem::Taken;
    if (!bibName.match(name).hasMatch())
        return FieldNameProblem::Characters;
    // The optional count is the field count minus the 45 standard fields, so with 255 optional
    // fields any further name reports TooMany.
    if (table.fieldCount() - StandardFieldCount >= MaxOptionalFields)
        return FieldNameProblem::TooMany;
    return FieldNameProblem::None;
}

QStringList OptionalFieldNames(const Table& table)
{
    QStringList names;
    for (int field = StandardFieldCount; field < table.fieldCount(); ++field)
        names << table.fields()[field].name;
    return names;
}

int RecordsWithValue(const Table& table, int field)
{
    int count = 0;
    // Adds 1 for each record whose view of the field is not empty; bool converts to 0 or 1.
    for (Bookmark record : table.allInOrder())
        count += !table.viewAt(record, field).isEmpty();
    return count;
}

int RecordsWithOptionalValues(const Table& table)
{
    int count = 0;
    for (Bookmark record : table.allInOrder()) {
        bool holds = false;
        // Only filled fields are visited, so holds becomes true as soon as any filled field has a
        // number of 45 or above.
        table.visitFilled(record, [&](int field, QStringView) { holds = holds || field >= StandardFieldCount; });
        count += holds;
    }
    return count;
}

// Each name starts out taking its own field's values. With two optional fields, names are their
// names and sources are {45, 46}.
OptionalFieldPlan OptionalFieldPlan::current(const Table& table)
{
    OptionalFieldPlan plan;
    plan.names = OptionalFieldNames(table);
    for (int k = 0; k < plan.names.size(); ++k)
        plan.sources << StandardFieldCount + k;
    return plan;
}

// A source of -1 means the field is new and starts empty in every record.
OptionalFieldPlan OptionalFieldPlan::adding(const QString& name) const
{
    OptionalFieldPlan plan = *this;
    plan.names << name;
    plan.sources << -1;
    return plan;
}

// The source stays unchanged, so the renamed field keeps its values.
OptionalFieldPlan OptionalFieldPlan::renaming(int index, const QString& name) const
{
    OptionalFieldPlan plan = *this;
    plan.names[index] = name;
    return plan;
}

// Both lists drop the same index, so names[k] and sources[k] keep describing the same field.
OptionalFieldPlan OptionalFieldPlan::removing(int index) const
{
    OptionalFieldPlan plan = *this;
    plan.names.removeAt(index);
    plan.sources.removeAt(index);
    return plan;
}

NewFieldsPlan PlanNewFields(const Table& table, const QStringList& names)
{
    // Starts from the table's present optional fields. With 250 of them, free is 5.
    NewFieldsPlan planned{OptionalFieldPlan::current(table)};
    planned.free = MaxOptionalFields - int(planned.plan.names.size());
    for (const QString& name : names) {
        // Only Characters is taken from CheckNewFieldName, and TooMany is not tested here; fits()
        // compares adding with free instead. The case-insensitive contains also skips a name
        // repeated within names, because each added name joins plan.names.
        if (name.size() > 20 || CheckNewFieldName(table, name) == FieldNameProblem::Characters
            || planned.plan.names.contains(name, Qt::CaseInsensitive))
            continue;
        planned.plan = planned.plan.adding(name);
        ++planned.adding;
    }
    return planned;
}

QString NewFieldsRefusal(const NewFieldsPlan& planned)
{
    // Catalogue text 881 is filled with the number of new fields, the number still free and the
    // limit, in that order.
    return CatalogText(881).arg(planned.adding).arg(planned.free).arg(MaxOptionalFields);
}

void RestructureOptionalFields(DataModule& module, const OptionalFieldPlan& plan,
                               const std::function<void()>& recordCopied)
{
    Table& main = module.table;
    main.checkBrowseMode();
    // The current record number is kept so the same record can be made current again once the
    // contents are replaced.
    const int returnTo = main.recNo();

    Table temp;
    temp.setObjectName(QStringLiteral("TempTT"));
    // The 45 standard definitions are copied unchanged, followed by one text field of
    // OptionalFieldSize characters for each planned name.
    QList<FieldDef> fields = main.fields().mid(0, StandardFieldCount);
    for (const QString& name : plan.names)
        fields << FieldDef{name, FieldType::Text, OptionalFieldSize};
    temp.setFields(fields);
    // Where each field of the present table goes in the new one; -1 when it is dropped.
    QList<int> target(main.fieldCount(), -1);
    // Standard fields keep their numbers.
    for (int field = 0; field < StandardFieldCount; ++field)
        target[field] = field;
    // Plan entry k lands at field 45 + k. Example: with sources {46, -1}, old field 46 moves to
    // 45, new field 46 starts empty, and old field 45 keeps target -1, so its values are dropped.
    for (int k = 0; k < plan.sources.size(); ++k)
        if (plan.sources[k] >= 0)
            target[plan.sources[k]] = StandardFieldCount + k;

    for (Bookmark record : main.allInOrder()) {
        std::vector<Table::Cell> cells;
        // Only filled fields are visited, and those with target -1 are skipped.
        main.visitFilled(record, [&](int field, QStringView value) {
            if (target[field] >= 0)
                cells.push_back(Table::Cell{target[field], value.toString()});
        });
        // Renumbering can reorder fields, so the cells are sorted to reach loadRecord in
        // field-number order.
        std::sort(cells.begin(), cells.end(),
                  [](const Table::Cell& a, const Table::Cell& b) { return a.field < b.field; });
        temp.loadRecord(std::move(cells));
        // An exception from the callback leaves the loop before adoptContents, so main stays
        // unchanged.
        if (recordCopied)
            recordCopied();
    }

    // Main takes the new contents only after every record has been copied.
    main.adoptContents(temp);
    // The contents were replaced, so the primary index is defined again on them.
    DataModule::definePrimaryIndex(main);
    // An active filter is applied again to the new contents.
    if (main.isFiltered())
        main.refilter();
    main.setRecNo(returnTo);
    // The BibTeX field names are refreshed to match the new field list.
    module.refreshBibFieldNames();
}

void WriteOptionalFieldSettings(IniFile& settings, const OptionalFieldPlan& plan, int previousCount)
{
    QList<bool> shown;
    // Every flag is read under its old field number before anything is written. Otherwise, writing
    // Field[45 + k] could overwrite a flag that a later source still has to read, for example
    // after removing field 45 so that 46 moves to 45. New fields (source -1) start hidden.
    for (int source : plan.sources)
        shown << (source >= 0 && settings.readBool(ListView, ListKey(source), false));
    for (int k = 0; k < plan.names.size(); ++k) {
        settings.writeString(OptionalFieldsSection, NameKey(k), plan.names[k]);
        settings.writeBool(ListView, ListKey(StandardFieldCount + k), shown[k]);
    }
    // Keys for indices the plan no longer reaches are deleted. Going from 3 fields to 2 deletes
    // OptFeld2 and Field[47].
    for (int k = int(plan.names.size()); k < previousCount; ++k) {
        settings.deleteKey(OptionalFieldsSection, NameKey(k));
        settings.deleteKey(ListView, ListKey(StandardFieldCount + k));
    }
    settings.writeInteger(OptionalFieldsSection, QStringLiteral("AnzOptFelder"), int(plan.names.size()));
}
