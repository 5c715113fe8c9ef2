// Fuzz target: the CSV reader over every separator, and the table's all-or-nothing CSV import of a file.
#include "FuzzInput.h"
#include "exchange/CsvReader.h"
#include "exchange/TableCsv.h"
#include "platform/ScriptedDialogs.h"
#include "store/DataModule.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = FuzzBytes(data, size);
    for (const QChar separator : {u';', u',', u'\t'}) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CsvReader reader(buffer, separator);
        try {
            for (reader.first(); !reader.atEnd(); reader.next())
                for (int field = 0; field <= reader.fieldCount(); ++field)
                    reader.field(field);
        } catch (const CsvError&) { // a quote that never closes
        }
        reader.lineNumber();
    }

    ScriptedServices scripted;
    DataModule module;
    DataModule::createSchema(module.table);
    DataModule::definePrimaryIndex(module.table);
    module.refreshBibFieldNames();
    const CsvImportResult result = ImportTableCsv(module, FuzzInputFile(data, size, QStringLiteral("input.csv")));
    CsvImportSummary(result);
    return 0;
}
