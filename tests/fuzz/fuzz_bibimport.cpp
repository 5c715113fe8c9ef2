// Fuzz target: the BibTeX import of a file, its code page detection, the reader, the summary and strings.qvs.
#include "FuzzInput.h"
#include "bibtex/BibImport.h"
#include "bibtex/Strings.h"
#include "platform/ScriptedDialogs.h"
#include "store/DataModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzInputFile(data, size, QStringLiteral("input.bib"));
    ScriptedServices scripted;
    DataModule module;
    DataModule::createSchema(module.table);
    DataModule::definePrimaryIndex(module.table);
    module.refreshBibFieldNames();
    const BibImportResult result = ImportBib(module, path, FuzzFolder());
    KeepImportedStrings(result, FuzzFolder());
    UnsavedAbbreviations.reset();
    return 0;
}
