// Fuzz target: the reader of the DOI resolver's CSL JSON answer, and adding its record to a table.
#include "FuzzInput.h"
#include "lookup/IdentifiedRecords.h"
#include "lookup/IdentifierAnswers.h"
#include "platform/ScriptedDialogs.h"
#include "store/DataModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedServices scripted;
    DataModule module;
    DataModule::createSchema(module.table);
    DataModule::definePrimaryIndex(module.table);
    module.refreshBibFieldNames();
    const IdentifiedAnswer answer = ReadDoiAnswer(FuzzBytes(data, size), QStringLiteral("10.1000/x"));
    if (answer.found())
        AddIdentifiedRecords(module, {answer.record}, nullptr);
    return 0;
}
