// Test helper: loads a database and saves it over and over with the program's own save, so that a test can kill it
// at any moment. Generation g holds the loaded records, titled "generation g", and every odd one ExtraRecords more.
#include "store/DataModule.h"
#include "store/DatabaseFile.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QTextStream>

constexpr int ExtraRecords = 500;

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: save_loop DB.qvd SAVES" << Qt::endl;
        return 2;
    }
    const QString database = args[1];
    DataModule module;
    DataModule::createSchema(module.table);
    LoadDatabase(module.table, database);
    const int loaded = module.table.recordCount();
    for (int generation = 1; generation <= args[2].toInt(); ++generation) {
        Table next;
        DataModule::createSchema(next);
        const int count = loaded + (generation % 2) * ExtraRecords;
        for (int record = 0; record < count; ++record) {
            QList<QString> values(next.fieldCount());
            for (int field = 0; record < loaded && field < next.fieldCount(); ++field)
                values[field] = module.table.valueAt(module.table.bookmarkAt(record), field);
            values[Field::Kuerzel] = QStringLiteral("key%1").arg(record);
            values[Field::Titel] = QStringLiteral("generation %1").arg(generation);
            next.loadRecord(std::move(values));
        }
        SaveDatabase(next, database);
    }
    return 0;
}
