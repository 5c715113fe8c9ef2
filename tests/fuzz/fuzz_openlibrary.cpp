// Fuzz target: the reader of the Open Library books answer (JSON), and writing its record.
#include "FuzzInput.h"
#include "lookup/OpenLibraryAnswer.h"
#include "platform/ScriptedDialogs.h"
#include "store/DataModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedServices scripted;
    DataModule module;
    DataModule::createSchema(module.table);
    module.table.append();
    ApplyAnswer(module.table, ReadOpenLibraryAnswer(FuzzBytes(data, size)));
    return 0;
}
