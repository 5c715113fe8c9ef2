// Fuzz target: the database loader, over the file (zlib layer, then the table inside) and over the inner layer alone.
#include "FuzzInput.h"
#include "store/DatabaseFile.h"
#include "store/Table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Table table;
    try {
        LoadDatabase(table, FuzzInputFile(data, size, QStringLiteral("input.qvd")));
    } catch (const DatabaseError&) {
    }
    try {
        DeserializeTable(table, FuzzBytes(data, size));
    } catch (const DatabaseError&) {
    }
    return 0;
}
