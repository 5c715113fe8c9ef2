// Fuzz target: the settings file quorvel.ini read as the program reads it (citation mask, lookups, optional fields).
#include "FuzzInput.h"
#include "biblio/Citation.h"
#include "lookup/LookupSettings.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made once per process, while the file inside it is rewritten on every run.
    static const bool folderMade = QDir().mkpath(FuzzFolder() + QStringLiteral("Quorvel"));
    Q_UNUSED(folderMade);
    FuzzInputFile(data, size, QStringLiteral("Quorvel/quorvel.ini")); // where SettingsFilePath() looks

    // Reopened after writing so that this run's bytes are parsed, not what the last run left
    // behind.
    ReopenSettingsFile();
    IniFile& settings = SettingsFile();
    // The sections and the ISBN are fixed, so only the fuzz input decides which paths the parsing
    // takes.
    for (const QString& section : {QStringLiteral("Default"), QStringLiteral("OptFelder"), QStringLiteral("ListView")})
        settings.readSectionValues(section);
    ReadCitationMask();
    const LookupEndpoints endpoints = LookupEndpoints::Read(settings);
    for (const QString& provider : endpoints.providersFor(NumberKind::Isbn, QStringLiteral("9783161484100")))
        endpoints.request(provider, QStringLiteral("9783161484100"), QStringLiteral("de"));

    // Reconciling the optional fields needs the field names of a freshly built schema.
    DataModule module;
    DataModule::createSchema(module.table);
    module.refreshBibFieldNames();
    ReconcileOptionalFieldSettings(settings, module.bibFieldNames);
    return 0;
}
