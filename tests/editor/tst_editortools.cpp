// Tests of the record editor's aids: TeX and LyX hand-off buttons.
#include "dbctrls/TDBEdit.h"
#include "editor/Unit_dyn.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/Unit3.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class EditorToolsTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    std::unique_ptr<TDataModule1> module;
    std::unique_ptr<ScriptedServices> scripted;
    std::unique_ptr<TForm_dyn> editor;
    Bookmark returnPoint = 0;
    Table* table = nullptr;

    void addRecord(const QList<std::pair<int, QString>>& values)
    {
        table->append();
        table->setText(Field::Typ, QStringLiteral("article"));
        for (const auto& [field, value] : values)
            table->setText(field, value);
        table->post();
    }

    void open()
    {
        table->first();
        editor = std::make_unique<TForm_dyn>(*module, returnPoint);
        editor->show();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
    }

private slots:
    void initTestCase()
    {
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        DataFolder = home.path() + QLatin1Char('/');
    }

    void init()
    {
        ReopenSettingsFile();
        LanguageOffset = 1000;
        LargeScreen = false;
        PendingRecordNumber = 0;
        scripted = std::make_unique<ScriptedServices>();
        module = std::make_unique<TDataModule1>();
        DataModule1 = module.get();
        table = &module->Main;
        TDataModule1::CreateMainSchema(*table);
        TDataModule1::DefinePrimaryIndex(*table);
        module->init_alle_felder();
        addRecord({{Field::Kuerzel, QStringLiteral("Mueller2004")}, {Field::Autor, QStringLiteral("M\u00fcller, M.")}});
    }

    void cleanup()
    {
        editor.reset();
        scripted.reset();
        module.reset();
    }

    void citeButtonPutsTheCommandOnTheClipboard()
    {
        open();
        QVERIFY(editor->BtClipBoard->isEnabled());
        editor->BtClipBoard->click();
        QCOMPARE(scripted->clipboardText, QStringLiteral("\\cite{Mueller2004}"));
    }

    void lyxButtonWithoutLyXSaysSo()
    {
        SettingsFile().writeString(QStringLiteral("Default"), QStringLiteral("LyXPipe"), home.filePath(QStringLiteral("none.in")));
        open();
        QVERIFY(editor->BtLyX->isEnabled());
        editor->BtLyX->click();
        QCOMPARE(scripted->messages(), QStringList{CatalogText(23)});
    }
};

QTEST_MAIN(EditorToolsTest)
#include "tst_editortools.moc"
