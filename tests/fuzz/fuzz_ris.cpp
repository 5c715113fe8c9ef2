// Fuzz target: the RIS import of a file, all or nothing, and the export of what it took in.
#include "FuzzInput.h"
#include "exchange/Ris.h"
#include "platform/ScriptedDialogs.h"
#include "store/DataModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedServices scripted;
    DataModule module;
    DataModule::createSchema(module.table);
    DataModule::definePrimaryIndex(module.table);
    module.refreshBibFieldNames();
    ImportRis(module, FuzzInputFile(data, size, QStringLiteral("input.ris")));
    RisText(module.table, module.bibFieldNames);
    return 0;
}
