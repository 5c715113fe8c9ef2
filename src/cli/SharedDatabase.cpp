// The shared library behind a command's postgresql:// address.
#include "cli/SharedDatabase.h"

#include "bibtex/BibImport.h"
#include "store/DataModule.h"
#include "store/SharedLibrary.h"

#include <optional>

namespace {
// The one session of the process: the library opened by the last load, its address for messages,
// and the side data carried from load to save.
struct SharedSession {
    std::optional<SharedLibrary> library;
    QString address;
    SharedSideData side;
};

// A function-local static, built on first use and shared by every function below.
SharedSession& session()
{
    static SharedSession shared;
    return shared;
}

QList<std::pair<QString, QString>> sharedRows(const QList<Abbreviation>& abbreviations)
{
    QList<std::pair<QString, QString>> rows;
    for (const Abbreviation& abbreviation : abbreviations)
        rows.append({abbreviation.name, abbreviation.value});
    return rows;
}

QList<Abbreviation> abbreviationRows(const QList<std::pair<QString, QString>>& rows)
{
    QList<Abbreviation> abbreviations;
    for (const auto& [name, value] : rows)
        abbreviations.append(Abbreviation{name, value});
    return abbreviations;
}

// The address is shown through ShownAddress, never passed on raw.
QString failure(const QString& address, const char* what, const SharedLibraryError& error)
{
    return QStringLiteral("%1: %2: %3")
        .arg(ShownAddress(address), QLatin1String(what), QString::fromUtf8(error.what()));
}
} // namespace

// emplace first drops any earlier library. The address is recorded only once the connection
// succeeds. When load throws, the session keeps the new library but its old side data, and the
// abbreviations in use are left unchanged.
QString LoadSharedDatabase(DataModule& module, const QString& address)
{
    SharedSession& shared = session();
    try {
        shared.library.emplace(address);
        shared.address = address;
        shared.side = shared.library->load(module.table);
    } catch (const SharedLibraryError& error) {
        return failure(address, "cannot open the shared library", error);
    }
    UnsavedAbbreviations = abbreviationRows(shared.side.abbreviations);
    return {};
}

// Requires an earlier successful LoadSharedDatabase, since library is dereferenced unchecked.
QString SaveSharedDatabase(DataModule& module)
{
    SharedSession& shared = session();
    // The abbreviations in use replace the library's side copy only when UnsavedAbbreviations
    // holds a value.
    if (UnsavedAbbreviations)
        shared.side.abbreviations = sharedRows(*UnsavedAbbreviations);
    try {
        shared.library->save(module.table, shared.side);
    } catch (const SharedLibraryError& error) {
        return failure(shared.address, "cannot save the shared library", error);
    }
    return {};
}

// An imported preamble replaces the old one outright. Imported abbreviations are merged into those
// in use only when both exist, and they reach the library only at the next save.
void KeepImportInSharedDatabase(const BibImportResult& result)
{
    if (result.read.preamble)
        session().side.preamble = *result.read.preamble;
    if (result.read.abbreviations && UnsavedAbbreviations)
        MergeAbbreviations(*UnsavedAbbreviations, *result.read.abbreviations);
}

QString SharedDatabasePreamble()
{
    return session().side.preamble;
}

// Uses its own SharedLibrary, gone at the end of the try, and leaves the session of
// LoadSharedDatabase untouched.
QString ShareDatabase(const DataModule& module, const QList<Abbreviation>& abbreviations, const QString& preamble,
                      const QString& address)
{
    try {
        SharedLibrary library(address);
        library.share(module.table, SharedSideData{sharedRows(abbreviations), preamble});
    } catch (const SharedLibraryError& error) {
        return failure(address, "cannot share the database", error);
    }
    return {};
}
