// The user's own text fields after the 45 standard ones: their names, their settings and the table's rebuild.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class IniFile;
class DataModule;
class Table;

constexpr int MaxOptionalFields = 255;
constexpr int OptionalFieldSize = 150;

// What is wrong with a name for a new optional field; None when it can be added.
enum class FieldNameProblem { None, Taken, Characters, TooMany };
FieldNameProblem CheckNewFieldName(const Table& table, const QString& name);

// The names of the table's optional fields, in field order.
QStringList OptionalFieldNames(const Table& table);
// How many records hold a value in the field.
int RecordsWithValue(const Table& table, int field);
// How many records hold a value in any optional field.
int RecordsWithOptionalValues(const Table& table);

// The optional fields a rebuild gives the table: each new field's name and the field of the present table whose
// values it takes over (-1 for a new, empty field).
struct OptionalFieldPlan {
    QStringList names;
    QList<int> sources;

    static OptionalFieldPlan current(const Table& table);
    OptionalFieldPlan adding(const QString& name) const;
    OptionalFieldPlan renaming(int index, const QString& name) const;
    OptionalFieldPlan removing(int index) const;
};

// The optional fields an import adds for names the table has no field for: one for each name that can be a field
// name (at most 20 characters, as BibTeX names are kept) and is none yet, and whether they fit under the limit.
struct NewFieldsPlan {
    OptionalFieldPlan plan; // the table's optional fields, then the new ones
    int adding = 0;
    int free = 0; // how many more optional fields the table can take
    bool fits() const { return adding <= free; }
};
NewFieldsPlan PlanNewFields(const Table& table, const QStringList& names);
// Why an import that does not fit takes nothing in, in the interface language.
QString NewFieldsRefusal(const NewFieldsPlan& planned);

// Rebuilds the reference table with the plan's optional fields, carrying every record's standard values, its date
// stamp and the kept optional values. The new table is filled beside the old one and takes its place only when
// complete, so a failure (an exception, from recordCopied too) leaves the table as it was. The current record
// stays current; BibFieldNames follow the table. recordCopied is told after each record (progress, tests).
void RestructureOptionalFields(DataModule& module, const OptionalFieldPlan& plan,
                               const std::function<void()>& recordCopied = {});

// Writes the plan to the settings: AnzOptFelder, OptFeld0... and the list-column flags Field[45]... that move
// with their fields; keys of fields that are gone are deleted.
void WriteOptionalFieldSettings(IniFile& settings, const OptionalFieldPlan& plan, int previousCount);
