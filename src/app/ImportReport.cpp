// The main window's report of an import, in message boxes.
#include "app/ImportReport.h"

#include "platform/Dialogs.h"
#include "store/ImportResult.h"

void ShowImportResult(const ImportResult& result)
{
    using Status = ImportResult::Status;
    // A file without records returns here before either box, even if it carries a message or a
    // summary.
    if (result.status == Status::NoRecords)
        return;
    if (result.hasMessage())
        dialogs().message(result.message, Buttons::Ok,
                          result.status == Status::Empty ? Beep::Information : Beep::Warning);
    // The summary note needs both a non-empty summary and an import that took records, and comes
    // after any warning box.
    if (result.imported() && !result.summary.isEmpty())
        dialogs().message(result.summary, Buttons::Ok, Beep::Information);
}
