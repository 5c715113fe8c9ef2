// Fuzz target: the readers of the shop's item answer (by EAN) and of the ISBN books answer, and writing their record.
#include "FuzzInput.h"
#include "lookup/ShopAnswers.h"
#include "platform/ScriptedDialogs.h"
#include "store/DataModule.h"

static void apply(const LookupAnswer& answer)
{
    DataModule module;
    DataModule::createSchema(module.table);
    module.table.append();
    ApplyAnswer(module.table, answer);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedServices scripted;
    const QByteArray bytes = FuzzBytes(data, size);
    apply(ReadItemAnswer(bytes));
    apply(ReadBooksAnswer(bytes));
    return 0;
}
