// Renaming the citation key of the current record: a new record takes every value, the old one goes.
#include "editor/KeyRename.h"

#include "editor/EditorRules.h"
#include "platform/Dialogs.h"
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

bool RenameCurrentKey(DataModule& module, Bookmark& returnPoint)
{
    Table& main = module.table;
    main.checkBrowseMode();
    if (!main.bookmarkValid(main.bookmark()))
        return false;
    const QString current = main.text(Field::Kuerzel);
    QString wanted;
    for (;;) {
        wanted = dialogs().inputBox(QStringLiteral("Quorvel"), CatalogText(585), current).value_or(current);
        if (wanted == current)
            return false;
        if (!KeyHeldByAnother(main, wanted))
            break;
        dialogs().message(CatalogText(37), Buttons::Ok, Beep::Exclamation);
    }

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
    return true;
}
