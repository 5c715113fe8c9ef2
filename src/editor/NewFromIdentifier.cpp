// Asking for identifiers, fetching their records and adding them.
#include "editor/NewFromIdentifier.h"

#include "lookup/IdentifiedRecords.h"
#include "lookup/IdentifierLookup.h"
#include "lookup/LookupReport.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QEventLoop>
#include <QRegularExpression>

namespace {
// The identifiers typed, or the first text that is none.
std::optional<QString> ParseTyped(const QString& typed, QList<Identifier>* identifiers)
{
    // Splitting on runs of white space with empty parts skipped makes blanks, tabs and line breaks
    // all separators, and leading or trailing blanks give no empty texts; "10.1/x\n\n2101.00001 "
    // gives two texts.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& text : typed.split(blanks, Qt::SkipEmptyParts)) {
        const std::optional<Identifier> identifier = ParseIdentifier(text);
        // The first text that does not parse ends the loop and is returned; identifiers appended
        // before it stay in the list, and the caller then adds nothing.
        if (!identifier)
            return text;
        identifiers->append(*identifier);
    }
    // Also reached for empty or all-blank input, which leaves the list empty.
    return std::nullopt;
}

// The command's one wait: it goes on only when every answer is in.
IdentifierLookupResult Fetch(const QList<Identifier>& identifiers, const std::function<void(const QString&)>& asking)
{
    CatalogueClient client;
    // asking may hold no function, so it is tested on each signal; text 867 gets the identifier,
    // then the attempt number.
    QObject::connect(&client, &CatalogueClient::asking, &client, [&asking](const QString& identifier, int attempt) {
        if (asking)
            asking(CatalogText(867).arg(identifier).arg(attempt));
    });
    IdentifierLookup lookup(client, LookupEndpoints::Read(SettingsFile()));
    IdentifierLookupResult result;
    // A local event loop holds this function until finished arrives; the handler copies the result
    // and quits the loop, so the references it captures are still alive.
    QEventLoop loop;
    QObject::connect(&lookup, &IdentifierLookup::finished, &loop, [&](const IdentifierLookupResult& ended) {
        result = ended;
        loop.quit();
    });
    lookup.start(identifiers);
    loop.exec();
    return result;
}
} // namespace

ImportResult AddRecordsFromTypedIdentifiers(DataModule& module, const std::function<void(const QString&)>& asking)
{
    // Every early return below hands back this same Cancelled result.
    ImportResult nothing;
    nothing.status = ImportResult::Status::Cancelled;
    const std::optional<QString> typed =
        dialogs().inputBox(CatalogText(669).remove(QStringLiteral("...")), CatalogText(877), {});
    if (!typed)
        return nothing;
    QList<Identifier> identifiers;
    if (const std::optional<QString> wrong = ParseTyped(*typed, &identifiers)) {
        dialogs().message(CatalogText(878).arg(*wrong), Buttons::Ok, Beep::Warning);
        return nothing;
    }
    // Blank input parses without error but leaves no identifiers, and ends here without a message.
    if (identifiers.isEmpty())
        return nothing;
    const IdentifierLookupResult result = Fetch(identifiers, asking);
    if (result.cancelled)
        return nothing;
    // All or none: if any identifier failed, the failure lines are shown, one per line, and no
    // record is added.
    if (!result.complete()) {
        dialogs().message(IdentifierFailureLines(result.failures).join(u'\n'), Buttons::Ok, Beep::Warning);
        return nothing;
    }
    module.table.checkBrowseMode();
    const ImportResult added = AddIdentifiedRecords(module, result.records, &SettingsFile());
    // A failed add shows its message; the result is returned either way.
    if (!added.imported())
        dialogs().message(added.message, Buttons::Ok, Beep::Warning);
    return added;
}
