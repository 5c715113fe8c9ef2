// Fuzz target: the reader of the national library's SRU answer with its MARC21-xml record, and writing its record.
#include "FuzzInput.h"
#include "lookup/MarcAnswer.h"
#include "platform/ScriptedDialogs.h"
#include "store/Unit3.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedServices scripted;
    TDataModule1 module;
    TDataModule1::CreateMainSchema(module.Main);
    module.Main.append();
    ApplyAnswer(module.Main, ReadMarcAnswer(FuzzBytes(data, size)));
    return 0;
}
