// Fuzz target: the CSL JSON import of a file, all or nothing, and the export of what it took in.
#include "FuzzInput.h"
#include "exchange/CslJson.h"
#include "platform/ScriptedDialogs.h"
#include "store/DataModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedServices scripted;
    DataModule module;
    DataModule::createSchema(module.table);
    DataModule::definePrimaryIndex(module.table);
    module.refreshBibFieldNames();
    ImportCslJson(module, FuzzInputFile(data, size, QStringLiteral("input.json")));
    CslJsonText(module.table, module.bibFieldNames);
    return 0;
}
