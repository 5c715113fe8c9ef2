// Fuzz target: the reader of the Open Library books answer (JSON), and writing its record.
#include "FuzzInput.h"
#include "lookup/OpenLibraryAnswer.h"
#include "platform/ScriptedDialogs.h"
#include "store/Unit3.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedServices scripted;
    TDataModule1 module;
    TDataModule1::CreateMainSchema(module.Main);
    module.Main.append();
    ApplyAnswer(module.Main, ReadOpenLibraryAnswer(FuzzBytes(data, size)));
    return 0;
}
