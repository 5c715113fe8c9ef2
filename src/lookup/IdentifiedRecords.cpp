// Adding records fetched by identifier.
#include "lookup/IdentifiedRecords.h"

#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/OptionalFields.h"

// The field name is checked without regard to case, so an existing "DOI" field counts. Otherwise
// the optional fields are restructured to add "doi" before any record is taken in. When
// CheckNewFieldName reports too many fields, the result is Refused and nothing is changed.
ImportResult AddIdentifiedRecords(DataModule& module, const QList<ForeignRecord>& records, IniFile* settings)
{
    if (!module.bibFieldNames.contains(DoiFieldName, Qt::CaseInsensitive)) {
        Table& table = module.table;
        if (CheckNewFieldName(table, DoiFieldName) == FieldNameProblem::TooMany) {
            ImportResult refused;
            refused.status = ImportResult::Status::Refused;
            refused.message = CatalogText(880).arg(MaxOptionalFields).arg(DoiFieldName);
            return refused;
        }
        // The number of optional fields before the change, which WriteOptionalFieldSettings is
        // given along with the new plan.
        const int previous = table.fieldCount() - StandardFieldCount;
        const OptionalFieldPlan plan = OptionalFieldPlan::current(table).adding(DoiFieldName);
        RestructureOptionalFields(module, plan);
        if (settings)
            WriteOptionalFieldSettings(*settings, plan, previous);
    }
    // The records are wrapped as a read result without a problem, so they follow the same path as
    // an import.
    ForeignReadResult read;
    read.records = records;
    return TakeInForeignRecords(module, {}, read, {});
}
