// The main window's command that adds records by DOI or arXiv id.
#include "app/ImportReport.h"
#include "app/MainWindow.h"
#include "lookup/IdentifiedRecords.h"
#include "lookup/IdentifierLookup.h"
#include "lookup/LookupReport.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QStatusBar>

namespace {
// The identifiers typed, or the first text that is none.
std::optional<QString> ParseTyped(const QString& typed, QList<Identifier>* identifiers)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& text : typed.split(blanks, Qt::SkipEmptyParts)) {
        const std::optional<Identifier> identifier = ParseIdentifier(text);
        if (!identifier)
            return text;
        identifiers->append(*identifier);
    }
    return std::nullopt;
}
} // namespace

void MainWindow::addFromIdentifiers()
{
    const std::optional<QString> typed =
        dialogs().inputBox(CatalogText(669).remove(QStringLiteral("...")), CatalogText(877), {});
    if (!typed)
        return;
    QList<Identifier> identifiers;
    if (const std::optional<QString> wrong = ParseTyped(*typed, &identifiers)) {
        dialogs().message(CatalogText(878).arg(*wrong), Buttons::Ok, Beep::Warning);
        return;
    }
    if (identifiers.isEmpty())
        return;
    const IdentifierLookupResult result = fetchIdentified(identifiers);
    if (result.cancelled)
        return;
    if (!result.complete()) {
        dialogs().message(IdentifierFailureLines(result.failures).join(u'\n'), Buttons::Ok, Beep::Warning);
        return;
    }
    Table& table = TheDataModule->table;
    table.checkBrowseMode();
    const ImportResult added = AddIdentifiedRecords(*TheDataModule, result.records, &SettingsFile());
    if (added.imported())
        table.locate(Field::Kuerzel, added.keys.constFirst());
    showRecordCount();
    ShowImportResult(added);
}

// The window's one wait: the commands are disabled until every answer is in.
IdentifierLookupResult MainWindow::fetchIdentified(const QList<Identifier>& identifiers)
{
    CatalogueClient client;
    connect(&client, &CatalogueClient::asking, this, [this](const QString& identifier, int attempt) {
        statusBar()->showMessage(CatalogText(867).arg(identifier).arg(attempt));
    });
    IdentifierLookup lookup(client, LookupEndpoints::Read(SettingsFile()));
    IdentifierLookupResult result;
    QEventLoop loop;
    connect(&lookup, &IdentifierLookup::finished, &loop, [&](const IdentifierLookupResult& ended) {
        result = ended;
        loop.quit();
    });
    centralWidget()->setEnabled(false);
    lookup.start(identifiers);
    loop.exec();
    centralWidget()->setEnabled(true);
    statusBar()->clearMessage();
    return result;
}
