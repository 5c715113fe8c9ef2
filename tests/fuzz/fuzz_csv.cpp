// Fuzz target: the CSV reader over every separator, and the table's all-or-nothing CSV import of a file.
#include "FuzzInput.h"
#include "exchange/TableCsv.h"
#include "exchange/csCSV.h"
#include "platform/ScriptedDialogs.h"
#include "store/Unit3.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = FuzzBytes(data, size);
    for (const QChar separator : {u';', u',', u'\t'}) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TCSVReader reader(buffer, separator);
        try {
            for (reader.First(); !reader.Eof(); reader.Next())
                for (int field = 0; field <= reader.FieldCount(); ++field)
                    reader.Field(field);
        } catch (const CSVError&) { // a quote that never closes
        }
        reader.LineNumber();
    }

    ScriptedServices scripted;
    TDataModule1 module;
    TDataModule1::CreateMainSchema(module.Main);
    TDataModule1::DefinePrimaryIndex(module.Main);
    module.init_alle_felder();
    const CsvImportResult result = ImportTableCsv(module, FuzzInputFile(data, size, QStringLiteral("input.csv")));
    CsvImportSummary(result);
    return 0;
}
