// What each test of the list window starts from: a home folder and settings of its own, scripted dialogs, and a data
// module whose main table has the program's schema and no records yet.
#pragma once

#include "platform/ProcessValues.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/Unit3.h"

#include <QTemporaryDir>
#include <memory>

class ListWindowFixture {
protected:
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<ScriptedServices> script;
    std::unique_ptr<TDataModule1> module;

    Table& main() { return module->Main; }

    void startProgram()
    {
        home = std::make_unique<QTemporaryDir>();
        qputenv("QUORVEL_HOME", home->path().toUtf8());
        ReopenSettingsFile();
        script = std::make_unique<ScriptedServices>();
        LanguageOffset = 1000;
        LargeScreen = false;
        PendingRecordNumber = 0;
        module = std::make_unique<TDataModule1>();
        DataModule1 = module.get();
        TDataModule1::CreateMainSchema(main());
        TDataModule1::DefinePrimaryIndex(main());
        module->init_alle_felder();
    }

    void stopProgram()
    {
        DataModule1 = nullptr;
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
