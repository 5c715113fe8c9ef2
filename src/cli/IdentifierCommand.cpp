// quorvel-cli add-doi and add-arxiv.
#include "cli/IdentifierCommand.h"

#include "lookup/IdentifiedRecords.h"
#include "lookup/IdentifierLookup.h"
#include "lookup/LookupReport.h"
#include "platform/Settings.h"
#include "store/DataModule.h"

#include <QEventLoop>

// Stops at the first text that does not clean, returning its reason; identifiers parsed before it
// stay appended to *identifiers, so a caller must drop the list when the result is not empty. An
// empty list of texts appends nothing and returns an empty string.
QString ParseIdentifiers(IdentifierKind kind, const QStringList& texts, QList<Identifier>* identifiers)
{
    for (const QString& text : texts) {
        // Each text goes only through the cleaner of the given kind, so a valid arXiv id passed as
        // a DOI is refused.
        const std::optional<QString> id = kind == IdentifierKind::Doi ? CleanDoi(text) : CleanArxivId(text);
        if (!id)
            return QStringLiteral("%1: not %2").arg(text, kind == IdentifierKind::Doi ? "a DOI" : "an arXiv id");
        identifiers->append(Identifier{kind, *id});
    }
    return {};
}

QString AddRecordsByIdentifier(DataModule& module, const QList<Identifier>& identifiers, QTextStream& out)
{
    CatalogueClient client;
    IdentifierLookup lookup(client, LookupEndpoints::Read(SettingsFile()));
    IdentifierLookupResult result;
    QEventLoop loop; // the command's only wait: it has nothing else to do until the lookup ends
    // The lambda holds result and loop by reference; both outlive it because exec below blocks
    // until finished quits the loop.
    QObject::connect(&lookup, &IdentifierLookup::finished, &loop, [&](const IdentifierLookupResult& ended) {
        result = ended;
        loop.quit();
    });
    lookup.start(identifiers);
    loop.exec();
    // One failed identifier is enough to add no record at all; every failure comes back, one per
    // line.
    if (!result.complete())
        return IdentifierFailureLines(result.failures).join(u'\n');
    // Records are added only after the whole lookup has completed, all in one call.
    const ImportResult added = AddIdentifiedRecords(module, result.records, nullptr);
    if (!added.imported())
        return added.message;
    // Keys are printed only after the records were added, so nothing reaches out when the add
    // fails.
    for (const QString& key : added.keys)
        out << key << Qt::endl;
    return {};
}
