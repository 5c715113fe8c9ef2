// What each test of the list window starts from: a home folder and settings of its own, scripted dialogs, and a data
// module whose main table has the program's schema and no records yet.
#pragma once

#include "platform/ProcessValues.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QTemporaryDir>
#include <memory>

class ListWindowFixture {
protected:
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<ScriptedServices> script;
    std::unique_ptr<DataModule> module;

    Table& main() { return module->table; }

    void startProgram()
    {
        home = std::make_unique<QTemporaryDir>();
        qputenv("QUORVEL_HOME", home->path().toUtf8());
        ReopenSettingsFile();
        script = std::make_unique<ScriptedServices>();
        LanguageOffset = 1000;
        LargeScreen = false;
        PendingRecordNumber = 0;
        module = std::make_unique<DataModule>();
        TheDataModule = module.get();
        DataModule::createSchema(main());
        DataModule::definePrimaryIndex(main());
        module->refreshBibFieldNames();
    }

    void stopProgram()
    {
        TheDataModule = nullptr;
        module.reset();
        script.reset();
    }

    // The keys in the order the list shows them.
    QStringList shownKeys()
    {
        QStringList keys;
        for (int position = 0; position < main().recordCount(); ++position)
            keys << main().valueAt(main().bookmarkAt(position), Field::Kuerzel);
        return keys;
    }
};
