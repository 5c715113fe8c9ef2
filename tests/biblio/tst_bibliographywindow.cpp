// Tests of the bibliography window with scripted dialogs: opening, checking, moving, typed texts, files and the output.
#include "RecordingWordProcessors.h"
#include "WindowTexts.h"
#include "biblio/BibStyle.h"
#include "biblio/BibliographyWindow.h"
#include "biblio/StyleFiles.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/Schema.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Row texts from top to bottom.
QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Expected field titles go through the same translation, with the current LanguageOffset, so they
// follow each test's language.
QString Title(int field)
{
    return TranslateFieldTitle(QLatin1String(StandardFields[field].name), -1, LanguageOffset);
}

} // namespace

// init gives each test its own home folder through QUORVEL_HOME and reopens the settings file from
// it. It then installs scripted dialogs and a fresh global data module. cleanup deletes the data
// module first, then the scripted services, and removes the home folder last.
class BibliographyWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    // Queued answers and file names feed the window's dialogs in order. The messages, sounds and
    // calls it makes are recorded for the checks.
    std::unique_ptr<ScriptedServices> scripted_;

    std::unique_ptr<BibliographyWindow> open(int target)
    {
        // BibTarget is global and is read as the window is built, so it is set first. In these
        // tests 0 and 3 go to the word-processor link, 2 writes an HTML file, and only 0 shows
        // small capitals.
        BibTarget = target;
        return std::make_unique<BibliographyWindow>();
    }

private slots:
    void init()
    {
        home_ = std::make_unique<QTemporaryDir>();
        // The variable is set before the settings file is reopened, so the file is looked for in
        // the new home.
        qputenv("QUORVEL_HOME", home_->path().toUtf8());
        ReopenSettingsFile();
        // Other code appends file names directly to DataFolder, so it keeps its trailing slash.
        DataFolder = home_->path() + QStringLiteral("/");
        scripted_ = std::make_unique<ScriptedServices>();
        TheDataModule = new DataModule;
        DataModule::createSchema(TheDataModule->table);
        DataModule::definePrimaryIndex(TheDataModule->table);
        // English by default; the language test overrides this per row.
        LanguageOffset = 1000;
    }

    void cleanup()
    {
        delete TheDataModule;
        // Cleared so no later test reaches the deleted module through the global.
        TheDataModule = nullptr;
        scripted_.reset();
        home_.reset();
    }

    void opensWithTheShippedStyleAndSmallCapitalsOnlyForWord()
    {
        auto form = open(1);
        QCOMPARE(form->windowTitle(), CatalogText(563));
        // The list has one row per standard field except field 0, and row r shows field r + 1.
        // That is why item lookups subtract 1 from the field number.
        QCOMPARE(form->fieldList->count(), StandardFieldCount - 1);
        QCOMPARE(Items(form->orderList), QStringList({Title(Field::Autor), Title(Field::Jahr), Title(Field::Titel),
                                                      Title(Field::Zeitschrift), Title(Field::Buchtitel)}));
        QCOMPARE(form->fieldList->item(Field::Titel - 1)->checkState(), Qt::Checked);
        QCOMPARE(form->fieldList->item(Field::Typ - 1)->checkState(), Qt::Unchecked);
        QCOMPARE(form->orderList->currentRow(), 0);
        QCOMPARE(form->textAfterEdit->text(), QStringLiteral(" ")); // the author entry is shown
        QVERIFY(form->smallCapsBox->isHidden());
        // A second, temporary window under target 0, where the box is shown.
        QVERIFY(!open(0)->smallCapsBox->isHidden());
    }

    void checkingAndMovingRenumberTheOrders()
    {
        auto form = open(2);
        form->fieldList->item(Field::Verlag - 1)->setCheckState(Qt::Checked);
        // The shipped style uses orders 0 to 4, so a newly checked field gets 5.
        QCOMPARE(CurrentBibStyle[Field::Verlag].Order, 5);
        form->fieldList->item(Field::Jahr - 1)->setCheckState(Qt::Unchecked);
        // Unchecking Jahr (order 1) sets it to -1 and closes the gap. Titel goes from 2 to 1 and
        // Verlag from 5 to 4.
        QCOMPARE(CurrentBibStyle[Field::Jahr].Order, -1);
        QCOMPARE(CurrentBibStyle[Field::Titel].Order, 1);
        QCOMPARE(CurrentBibStyle[Field::Verlag].Order, 4);
        // The rows are now Autor, Titel, Zeitschrift, Buchtitel, Verlag. Two moves up put Verlag
        // at row 2 and push Zeitschrift to 3, and the selection follows the moved entry.
        form->orderList->setCurrentRow(4);
        form->moveUp();
        form->moveUp();
        QCOMPARE(form->orderList->currentItem()->text(), Title(Field::Verlag));
        QCOMPARE(CurrentBibStyle[Field::Verlag].Order, 2);
        QCOMPARE(CurrentBibStyle[Field::Zeitschrift].Order, 3);
        form->orderList->setCurrentRow(0);
        form->moveUp(); // at the top nothing moves
        QCOMPARE(CurrentBibStyle[Field::Autor].Order, 0);
    }

    // The refusal shows whole, and every text of the window is in the language chosen.
    void refusalShowsWholeInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("typed");
        for (const auto& [name, language] :
             {std::pair{"German", 0}, {"English", 1000}, {"French", 2000}, {"Spanish", 3000}}) {
            // 60 characters exceed the 50 a text may hold, and the Greek letter has no
            // Windows-1252 character.
            QTest::addRow("%s, too long", name) << language << QString(60, QLatin1Char('x'));
            QTest::addRow("%s, no Windows character", name) << language << QStringLiteral("\u03b1");
        }
    }
    void refusalShowsWholeInEveryLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, typed);
        LanguageOffset = language;
        auto form = open(1);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->orderList->setCurrentRow(2);
        form->textAfterEdit->setText(typed);
        // setText does not emit textEdited, so the signal is emitted by hand to run the window's
        // check on typing.
        emit form->textAfterEdit->textEdited(typed);
        QVERIFY(!form->textProblem->text().isEmpty());
        // Polled because the label's height settles only after layout events. It must be at least
        // as tall as its wrapped text needs at its width.
        QTRY_VERIFY2(form->textProblem->height() >= form->textProblem->heightForWidth(form->textProblem->width()),
                     qPrintable(QStringLiteral("%1 px for %2")
                                    .arg(form->textProblem->height())
                                    .arg(form->textProblem->heightForWidth(form->textProblem->width()))));
        // The label's geometry is mapped into form coordinates and must lie inside the form, so no
        // part of the refusal is cut off.
        QVERIFY(form->rect().contains(
            form->textProblem->geometry().translated(form->textProblem->parentWidget()->mapTo(form.get(), QPoint()))));
        // Any visible text that belongs to another language fails, and the offending texts are
        // joined into the message.
        const QStringList foreign = TextsOfOtherLanguages(VisibleTexts(form.get()), language);
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QStringLiteral(" / "))));
    }

    void typedTextsGoToTheSelectedEntryAndTooLongOnesAreRefused()
    {
        auto form = open(1);
        form->orderList->setCurrentRow(2); // Titel
        // keyClicks sends real key events, so the window's typing handlers run. Row 2 is Titel in
        // the shipped order.
        QTest::keyClicks(form->textBeforeEdit, QStringLiteral("« "));
        QCOMPARE(CurrentBibStyle[Field::Titel].Before, QStringLiteral("« "));
        form->boldBox->setChecked(true);
        QVERIFY(CurrentBibStyle[Field::Titel].Bold);
        QTest::keyClicks(form->textAfterEdit, QString(60, QLatin1Char('x')));
        // Of the 60 typed characters only 50 are kept; the rest are refused, not cut off later.
        QCOMPARE(CurrentBibStyle[Field::Titel].After.size(), 50);
        QVERIFY(!form->textProblem->text().isEmpty());
        // A key event carrying only text stands in for typing a character that has no key code. It
        // must neither reach the style nor leave the edit holding text outside Windows-1252.
        QKeyEvent greek(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("α"));
        QApplication::sendEvent(form->textAfterEdit, &greek);
        QVERIFY(!CurrentBibStyle[Field::Titel].After.contains(QStringLiteral("α")));
        QVERIFY(FitsWindows1252(form->textAfterEdit->text()));
    }

    void closeStoresSettingsAndTheNextOpeningReadsThem()
    {
        {
            // The inner scope destroys the first window before the file checks and the second
            // opening.
            auto form = open(2);
            form->fieldList->item(Field::Ort - 1)->setCheckState(Qt::Checked);
            form->saveAndClose();
        }
        // Saving writes a full style file, of the same size that tst_bibstyle checks.
        QCOMPARE(QFileInfo(SettingsStylePath()).size(), 7504);
        QVERIFY(scripted_->soundsPlayed().contains(QStringLiteral("KLOPF")));
        auto again = open(2);
        // Ort was checked last, so it has the highest order and comes last.
        QCOMPARE(Items(again->orderList).last(), Title(Field::Ort));
    }

    void defaultsAskFirstAndNoKeepsTheList()
    {
        auto form = open(2);
        form->fieldList->item(Field::Ort - 1)->setCheckState(Qt::Checked);
        // The answer is queued before the call because the confirmation dialog takes it from the
        // queue.
        scripted_->answers.push_back(Answer::No);
        form->restoreDefaults();
        QCOMPARE(scripted_->messages().last(), CatalogText(429));
        // No keeps the shipped five entries plus Ort; after Yes only the five remain.
        QCOMPARE(form->orderList->count(), 6);
        scripted_->answers.push_back(Answer::Yes);
        form->restoreDefaults();
        QCOMPARE(form->orderList->count(), 5);
    }

    void savedStyleLoadsBackWithDatAppended()
    {
        auto form = open(2);
        form->fieldList->item(Field::Ort - 1)->setCheckState(Qt::Checked);
        // Given without an extension, the name comes back as mine.dat, so the window appends it.
        scripted_->files.push_back(home_->filePath(QStringLiteral("mine")));
        form->saveStyleAs();
        QVERIFY(QFile::exists(home_->filePath(QStringLiteral("mine.dat"))));
        form->fieldList->item(Field::Ort - 1)->setCheckState(Qt::Unchecked);
        scripted_->files.push_back(home_->filePath(QStringLiteral("mine.dat")));
        form->loadStyle();
        QCOMPARE(Items(form->orderList).last(), Title(Field::Ort));
    }

    void htmlTargetWritesTheFileAsksAndCloses()
    {
        TheDataModule->table.append();
        TheDataModule->table.setText(Field::Kuerzel, QStringLiteral("k"));
        TheDataModule->table.setText(Field::Titel, QStringLiteral("Über <alles>"));
        TheDataModule->table.post();
        QStringList statuses;
        BibTarget = 2;
        // Only the status callback is given; positions are not collected.
        BibliographyWindow form(Progress{[&](const QString& text) { statuses << text; }, {}});
        const QString file = home_->filePath(QStringLiteral("refs.htm"));
        scripted_->files.push_back(file);
        // The Yes answers the question asked after writing, which leads to the file being opened,
        // as openedDocuments shows.
        scripted_->answers.push_back(Answer::Yes);
        form.writeBibliography();
        QVERIFY(ReadTextFile(file).contains(QStringLiteral("&Uuml;ber &lt;alles&gt;")));
        QCOMPARE(scripted_->messages().last(), CatalogText(10));
        QCOMPARE(scripted_->openedDocuments(), QStringList{file});
        QCOMPARE(statuses.first(), CatalogText(9));
        // The last status is the number of written records followed by the catalog text.
        QCOMPARE(statuses.last(), QStringLiteral("1 ") + CatalogText(7));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // Writing the bibliography also stores the current style in the settings.
        QVERIFY(QFile::exists(SettingsStylePath()));
    }

    void cancelledSaveDialogKeepsTheWindowOpen()
    {
        auto form = open(1);
        form->show();
        // With no file queued, the scripted save dialog yields none, as if cancelled. Nothing is
        // written and the window stays.
        form->writeBibliography();
        QVERIFY(form->isVisible());
        QVERIFY(!QFile::exists(SettingsStylePath()));
    }

    // The word-processor targets show what the link answers, each with its beep, and close the window.
    void wordProcessorTargetsShowWhatTheLinkAnswers()
    {
        // The recorder registers itself as the global link on construction and removes itself on
        // destruction, so it covers the whole loop.
        RecordingWordProcessors link;
        link.bibliographyNotices = {Notice{QStringLiteral("written")},
                                    Notice{QStringLiteral("broke"), Beep::Exclamation}};
        for (int target : {0, 3}) {
            auto form = open(target);
            form->show();
            // Cleared so that only this window's calls are counted.
            scripted_->calls.clear();
            form->writeBibliography();
            QStringList shown;
            for (const ScriptedServices::Call& call : scripted_->calls)
                if (call.kind == u"beep" || call.kind == u"message")
                    shown << (call.kind == u"beep" ? call.detail : call.text);
            // Each notice is shown right after its beep. A notice built without a beep still
            // sounds "warning".
            QCOMPARE(shown, (QStringList{"warning", "written", "exclamation", "broke"}));
            QVERIFY(!form->isVisible());
        }
    }

    void wordProcessorTargetsSayTheLinkIsMissing()
    {
        // No recorder exists here, so no link is set and the window reports it and stays open.
        for (int target : {0, 3}) {
            auto form = open(target);
            form->show();
            form->writeBibliography();
            QVERIFY(scripted_->messages().last().contains(QStringLiteral("word-processor link")));
            QVERIFY(form->isVisible());
        }
    }
};

QTEST_MAIN(BibliographyWindowTest)
#include "tst_bibliographywindow.moc"
