// Renaming the citation key of the current record: a new record takes every value, the old one goes.
#include "editor/KeyRename.h"

#include "editor/EditorRules.h"
#include "store/Catalog.h"

#include <memory>

namespace {

// Every field but the key, as the values stand.
void CopyAllButKey(const Table& from, Table& to)
{
    for (int field = 1; field < from.fieldCount(); ++field)
        to.setText(field, from.text(field));
}

} // namespace

std::optional<QString> KeyToRename(Table& table)
{
    table.checkBrowseMode();
    if (!table.bookmarkValid(table.bookmark()))
        return std::nullopt;
    return table.text(Field::Kuerzel);
}

QString RenameCurrentKey(DataModule& module, const QString& wanted, Bookmark& returnPoint)
{
    Table& main = module.table;
    if (KeyToRename(main).value_or(wanted) == wanted)
        return {};
    if (KeyHeldByAnother(main, wanted))
        return CatalogText(37);

    const std::unique_ptr<Table> temp(module.cloneStructure(true));
    temp->setObjectName(QStringLiteral("TempTT"));
    temp->append();
    CopyAllButKey(main, *temp);
    temp->post();

    returnPoint = main.bookmark();
    main.append();
    main.setText(Field::Kuerzel, wanted);
    main.post();
    main.edit();
    CopyAllButKey(*temp, main);
    main.gotoBookmark(returnPoint); // posts the new record, stamping its date
    module.suspendDeleteConfirmation(true);
    main.remove();
    module.suspendDeleteConfirmation(false);
    main.locate(Field::Kuerzel, wanted);
    return {};
}
