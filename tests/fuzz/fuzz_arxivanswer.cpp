// Fuzz target: the reader of the arXiv API's Atom answer, and adding its record to a table.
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
    const IdentifiedAnswer answer = ReadArxivAnswer(FuzzBytes(data, size), QStringLiteral("2101.00001"));
    if (answer.found())
        AddIdentifiedRecords(module, {answer.record}, nullptr);
    return 0;
}
