// Fuzz target: the reader of the national library's SRU answer with its MARC21-xml record, and writing its record.
#include "FuzzInput.h"
#include "lookup/MarcAnswer.h"
#include "platform/ScriptedDialogs.h"
#include "store/DataModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedServices scripted;
    DataModule module;
    DataModule::createSchema(module.table);
    module.table.append();
    ApplyAnswer(module.table, ReadMarcAnswer(FuzzBytes(data, size)));
    return 0;
}
