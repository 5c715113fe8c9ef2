// Tests of the record editor's aids: TeX and LyX hand-off buttons, the search box.
#include "dbctrls/TDBEdit.h"
#include "dbctrls/TDBMemo.h"
#include "editor/Unit_dyn.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/Unit3.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBox>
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
        addRecord({{Field::Kuerzel, QStringLiteral("Nash2001")}, {Field::Kurztitel, QStringLiteral("Games")}});
        addRecord({{Field::Kuerzel, QStringLiteral("Orr1999")}, {Field::Abstrakt, QStringLiteral("Of ships and the sea")},
                   {Field::Anmerkung, QStringLiteral("Lent to the Harbour library")}});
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
    void ctrlFGoesToTheSearchBox()
    {
        open();
        QTest::keyClick(editor->EditJahr, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), editor->EditSuche);
    }

    // The hit's page is shown; in the abstract and the annotation the found text is selected.
    void hitShowsItsPageAndSelection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("selected");
        QTest::newRow("short title") << "games" << true << "Nash2001" << 2 << "";
        QTest::newRow("abstract, whole word") << "sea" << true << "Orr1999" << 1 << "sea";
        QTest::newRow("annotation, any case") << "harbour" << false << "Orr1999" << 0 << "Harbour";
    }
    void hitShowsItsPageAndSelection()
    {
        QFETCH(QString, text);
        QFETCH(bool, wholeWords);
        QFETCH(QString, key);
        QFETCH(int, page);
        QFETCH(QString, selected);
        open();
        editor->CheckBoxGanzeWoerter->setChecked(wholeWords);
        editor->EditSuche->setText(text);
        editor->JvTransparentButton7->click();
        QCOMPARE(table->text(Field::Kuerzel), key);
        QCOMPARE(editor->JvNavigationPane1->currentIndex(), page);
        QCOMPARE(editor->EditRecNumbers->text(), QStringLiteral("%1/3").arg(table->recNo()));
        if (page == 1)
            QCOMPARE(editor->RichEdit1->textCursor().selectedText(), selected);
        else if (!selected.isEmpty())
            QCOMPARE(editor->DBMemo1->textCursor().selectedText(), selected);
        QVERIFY(scripted->messages().isEmpty());
    }

    void notFoundStaysAndBackReturns()
    {
        open();
        table->setRecNo(2);
        editor->EditSuche->setText(QStringLiteral("nowhere"));
        scripted->answers = {Answer::Yes};
        editor->JvTransparentButton7->click();
        QCOMPARE(scripted->messages(), QStringList({CatalogText(580), CatalogText(43)}));
        QCOMPARE(table->recNo(), 2);
        editor->EditSuche->setText(QStringLiteral("Orr"));
        editor->JvTransparentButton7->click();
        QCOMPARE(table->recNo(), 3);
        editor->JvTransparentButton8->click();
        QCOMPARE(table->recNo(), 2);
    }

    void emptySearchText()
    {
        open();
        editor->JvTransparentButton7->click();
        QCOMPARE(QApplication::focusWidget(), editor->EditSuche);
        QTest::keyClick(editor->EditSuche, Qt::Key_Return);
        QCOMPARE(scripted->messages(), QStringList{CatalogText(42)});
    }
};

QTEST_MAIN(EditorToolsTest)
#include "tst_editortools.moc"
