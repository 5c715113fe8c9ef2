// Tests of the bibliography window with scripted dialogs: opening, checking, moving, typed texts, files and the output.
#include "biblio/BibStyle.h"
#include "biblio/StyleFiles.h"
#include "biblio/Unit_WordChars.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/Schema.h"
#include "store/Unit3.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Collects the visible texts of a list widget in row order, so a whole list can be compared in a
// single call.
QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Builds the text the list is expected to show for a standard field, by passing the field's name
// through TranslateFieldTitle with the LanguageOffset that init sets.
QString Title(int field) { return TranslateFieldTitle(QLatin1String(StandardFields[field].name), -1, LanguageOffset); }

} // namespace

class WordCharsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    // Stands in for every dialog: answers and file names are queued before the call that asks for
    // them, and messages, sounds and opened documents are recorded for checking afterwards.
    std::unique_ptr<ScriptedServices> scripted_;

    // BibTarget is a global that the form reads while it is built, so it is set first; the tests
    // show that target 1 hides CheckBox4 and target 0 shows it.
    std::unique_ptr<TForm_WordChars> open(int target)
    {
        BibTarget = target;
        return std::make_unique<TForm_WordChars>();
    }

private slots:
    // Each test gets a fresh home folder: the environment variable is set before
    // ReopenSettingsFile so the settings land in the new folder, and the schema is created before
    // its primary index is defined.
    void init()
    {
        home_ = std::make_unique<QTemporaryDir>();
        qputenv("QUORVEL_HOME", home_->path().toUtf8());
        ReopenSettingsFile();
        DataFolder = home_->path() + QStringLiteral("/");
        scripted_ = std::make_unique<ScriptedServices>();
        DataModule1 = new TDataModule1;
        TDataModule1::CreateMainSchema(DataModule1->Main);
        TDataModule1::DefinePrimaryIndex(DataModule1->Main);
        LanguageOffset = 1000;
    }

    // The global module is deleted and nulled so that no later test sees a stale pointer; the
    // temporary home is removed last.
    void cleanup()
    {
        delete DataModule1;
        DataModule1 = nullptr;
        scripted_.reset();
        home_.reset();
    }

    void opensWithTheShippedStyleAndSmallCapitalsOnlyForWord()
    {
        auto form = open(1);
        QCOMPARE(form->windowTitle(), CatalogText(563));
        // The check list holds every standard field but one, and item i - 1 stands for field i,
        // which explains the offset used with Field members below.
        QCOMPARE(form->CheckListBox1->count(), StandardFieldCount - 1);
        QCOMPARE(Items(form->ListBox1), QStringList({Title(Field::Autor), Title(Field::Jahr), Title(Field::Titel),
                                                     Title(Field::Zeitschrift), Title(Field::Buchtitel)}));
        QCOMPARE(form->CheckListBox1->item(Field::Titel - 1)->checkState(), Qt::Checked);
        QCOMPARE(form->CheckListBox1->item(Field::Typ - 1)->checkState(), Qt::Unchecked);
        QCOMPARE(form->ListBox1->currentRow(), 0);
        QCOMPARE(form->Edit3->text(), QStringLiteral(" ")); // the author entry is shown
        QVERIFY(form->CheckBox4->isHidden());
        QVERIFY(!open(0)->CheckBox4->isHidden());
    }

    // The starting list is Autor 0, Jahr 1, Titel 2, Zeitschrift 3, Buchtitel 4; checking a field
    // appends it, unchecking sets its order to -1 and closes the gap.
    void checkingAndMovingRenumberTheOrders()
    {
        auto form = open(2);
        form->CheckListBox1->item(Field::Verlag - 1)->setCheckState(Qt::Checked);
        QCOMPARE(CurrentBibStyle[Field::Verlag].Order, 5);
        form->CheckListBox1->item(Field::Jahr - 1)->setCheckState(Qt::Unchecked);
        QCOMPARE(CurrentBibStyle[Field::Jahr].Order, -1);
        QCOMPARE(CurrentBibStyle[Field::Titel].Order, 1);
        // After Jahr is unchecked, Verlag moves from 5 down to 4 and Titel from 2 down to 1.
        QCOMPARE(CurrentBibStyle[Field::Verlag].Order, 4);
        form->ListBox1->setCurrentRow(4);
        // Two moves up take Verlag from row 4 to row 2 and push Zeitschrift down to 3.
        form->BitBtn4Click();
        form->BitBtn4Click();
        QCOMPARE(form->ListBox1->currentItem()->text(), Title(Field::Verlag));
        QCOMPARE(CurrentBibStyle[Field::Verlag].Order, 2);
        QCOMPARE(CurrentBibStyle[Field::Zeitschrift].Order, 3);
        form->ListBox1->setCurrentRow(0);
        form->BitBtn4Click(); // at the top nothing moves
        QCOMPARE(CurrentBibStyle[Field::Autor].Order, 0);
    }

    void typedTextsGoToTheSelectedEntryAndTooLongOnesAreRefused()
    {
        auto form = open(1);
        form->ListBox1->setCurrentRow(2); // Titel
        // keyClicks goes through the normal editing signals, so the typed text reaches the style
        // entry of the selected row, here Titel.
        QTest::keyClicks(form->Edit2, QStringLiteral("« "));
        QCOMPARE(CurrentBibStyle[Field::Titel].Before, QStringLiteral("« "));
        form->CheckBox1->setChecked(true);
        QVERIFY(CurrentBibStyle[Field::Titel].Bold);
        QTest::keyClicks(form->Edit3, QString(60, QLatin1Char('x')));
        // Of 60 typed characters only 50 are stored, and TextProblem gets a message about the
        // refusal.
        QCOMPARE(CurrentBibStyle[Field::Titel].After.size(), 50);
        QVERIFY(!form->TextProblem->text().isEmpty());
        // The event carries text but no key code, so the Greek letter reaches the edit the way an
        // input method would deliver it.
        QKeyEvent greek(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("α"));
        QApplication::sendEvent(form->Edit3, &greek);
        QVERIFY(!CurrentBibStyle[Field::Titel].After.contains(QStringLiteral("α")));
        // The refused letter must not stay visible either, so the edit's text remains encodable in
        // Windows-1252.
        QVERIFY(FitsWindows1252(form->Edit3->text()));
    }

    void closeStoresSettingsAndTheNextOpeningReadsThem()
    {
        {
            auto form = open(2);
            form->CheckListBox1->item(Field::Ort - 1)->setCheckState(Qt::Checked);
            // The form is destroyed at the end of the inner block, so everything after it sees
            // only what the close stored.
            form->BtCloseClick();
        }
        QCOMPARE(QFileInfo(SettingsStylePath()).size(), 7504);
        QVERIFY(scripted_->soundsPlayed().contains(QStringLiteral("KLOPF")));
        // A new form of the same target must read back the stored style, with Ort appended as the
        // last entry.
        auto again = open(2);
        QCOMPARE(Items(again->ListBox1).last(), Title(Field::Ort));
    }

    void defaultsAskFirstAndNoKeepsTheList()
    {
        auto form = open(2);
        form->CheckListBox1->item(Field::Ort - 1)->setCheckState(Qt::Checked);
        // The No answer must leave the list at six entries, the five shipped ones plus Ort; Yes
        // then restores the five.
        scripted_->answers.push_back(Answer::No);
        form->BitBtn7Click();
        QCOMPARE(scripted_->messages().last(), CatalogText(429));
        QCOMPARE(form->ListBox1->count(), 6);
        scripted_->answers.push_back(Answer::Yes);
        form->BitBtn7Click();
        QCOMPARE(form->ListBox1->count(), 5);
    }

    void savedStyleLoadsBackWithDatAppended()
    {
        auto form = open(2);
        form->CheckListBox1->item(Field::Ort - 1)->setCheckState(Qt::Checked);
        // The file dialog returns a name without an extension, and saving must append .dat, which
        // the load then picks.
        scripted_->files.push_back(home_->filePath(QStringLiteral("mine")));
        form->BitBtn1Click();
        QVERIFY(QFile::exists(home_->filePath(QStringLiteral("mine.dat"))));
        form->CheckListBox1->item(Field::Ort - 1)->setCheckState(Qt::Unchecked);
        scripted_->files.push_back(home_->filePath(QStringLiteral("mine.dat")));
        form->BitBtn3Click();
        QCOMPARE(Items(form->ListBox1).last(), Title(Field::Ort));
    }

    void htmlTargetWritesTheFileAsksAndCloses()
    {
        DataModule1->Main.append();
        DataModule1->Main.setText(Field::Kuerzel, QStringLiteral("k"));
        DataModule1->Main.setText(Field::Titel, QStringLiteral("Über <alles>"));
        DataModule1->Main.post();
        QStringList statuses;
        BibTarget = 2;
        // The progress callback collects each status text, so the first and the last one can be
        // checked after CreateRefs.
        TForm_WordChars form(BibProgress{[&](const QString& text) { statuses << text; }, {}});
        const QString file = home_->filePath(QStringLiteral("refs.htm"));
        scripted_->files.push_back(file);
        // The Yes answers the question asked after writing, and it leads to the written file being
        // opened as a document.
        scripted_->answers.push_back(Answer::Yes);
        form.CreateRefs();
        QVERIFY(ReadTextFile(file).contains(QStringLiteral("&Uuml;ber &lt;alles&gt;")));
        QCOMPARE(scripted_->messages().last(), CatalogText(10));
        QCOMPARE(scripted_->openedDocuments(), QStringList{file});
        QCOMPARE(statuses.first(), CatalogText(9));
        // The last status is the number of written records followed by a catalog text, here a
        // single record.
        QCOMPARE(statuses.last(), QStringLiteral("1 ") + CatalogText(7));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(QFile::exists(SettingsStylePath()));
    }

    void cancelledSaveDialogKeepsTheWindowOpen()
    {
        // No file name is queued, so the save dialog acts as cancelled; the window stays open and
        // no style settings are written.
        auto form = open(1);
        form->show();
        form->CreateRefs();
        QVERIFY(form->isVisible());
        QVERIFY(!QFile::exists(SettingsStylePath()));
    }

    void wordProcessorTargetsSayTheLinkIsMissing()
    {
        // Both of these targets report the missing word-processor link and leave the window open.
        for (int target : {0, 3}) {
            auto form = open(target);
            form->show();
            form->CreateRefs();
            QVERIFY(scripted_->messages().last().contains(QStringLiteral("word-processor link")));
            QVERIFY(form->isVisible());
        }
    }
};

QTEST_MAIN(WordCharsTest)
#include "tst_unit_wordchars.moc"
