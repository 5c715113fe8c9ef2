// Tests of the Qt dialogs and shell: answers of the buttons, file dialog requests, shell errors.
#include "platform/FontColourDialog.h"
#include "platform/QtDialogs.h"
#include "platform/ShellErrors.h"
#include "store/Catalog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The enum types need metatype declarations so addColumn and QFETCH can carry them in test data.
Q_DECLARE_METATYPE(Buttons)
Q_DECLARE_METATYPE(Answer)

// Runs the action on the modal dialog once its event loop has started.
template <typename Dialog, typename Action>
static void whenShown(Action action)
{
    // The zero-delay timer fires only once an event loop runs, which is the modal dialog's own
    // loop started by the call under test.
    QTimer::singleShot(0, [action] {
        // Only the topmost modal widget is acted on, and only if it is of the requested type;
        // otherwise the action is dropped.
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            action(dialog);
    });
}

class TestQtDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QtServices::install(); }

    void messageAnswersTheButtonPressed_data()
    {
        QTest::addColumn<Buttons>("buttons");
        // The value is cast back to a StandardButton in the test; 0 makes the action close the box
        // with reject.
        QTest::addColumn<int>("pressed"); // a QMessageBox::StandardButton, or 0 to close the box
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Ok") << Buttons::Ok << int(QMessageBox::Ok) << Answer::Ok;
        // Closing a box that only has Ok still answers Ok, while closing a Yes/No/Cancel box
        // answers Cancel.
        QTest::newRow("Ok closed") << Buttons::Ok << 0 << Answer::Ok;
        QTest::newRow("Cancel") << Buttons::OkCancel << int(QMessageBox::Cancel) << Answer::Cancel;
        QTest::newRow("Yes") << Buttons::YesNo << int(QMessageBox::Yes) << Answer::Yes;
        QTest::newRow("No") << Buttons::YesNo << int(QMessageBox::No) << Answer::No;
        QTest::newRow("No of three") << Buttons::YesNoCancel << int(QMessageBox::No) << Answer::No;
        QTest::newRow("three closed") << Buttons::YesNoCancel << 0 << Answer::Cancel;
    }
    void messageAnswersTheButtonPressed()
    {
        QFETCH(Buttons, buttons);
        QFETCH(int, pressed);
        QFETCH(Answer, answer);
        QString caption;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            caption = box->windowTitle();
            // A pressed button is clicked by its standard-button role; without a button the box is
            // rejected, as closing it would do.
            if (pressed)
                box->button(QMessageBox::StandardButton(pressed))->click();
            else
                box->reject();
        });
        QCOMPARE(dialogs().message(QStringLiteral("Delete record?"), buttons, Beep::Question), answer);
        // The box's title is checked along with the answer; it must be "Quorvel" whatever message
        // is shown.
        QCOMPARE(caption, QStringLiteral("Quorvel"));
    }

    // A box asked right after another closed has the window that asks as its parent, not nothing: a box of its
    // own would end the application when it closes while the main window is hidden behind a modal window.
    void boxAfterBoxHasTheAskingWindowAsParent_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("question, then message") << "question";
        QTest::newRow("message, then message") << "message";
        QTest::newRow("input, then message") << "input";
    }
    void boxAfterBoxHasTheAskingWindowAsParent()
    {
        QFETCH(QString, first);
        QWidget mainWindow;
        // The editor stands for the modal window that asks; parents will record the parent widget
        // of each box it opens.
        QDialog editor(&mainWindow);
        QList<QWidget*> parents;
        const auto closeNextBox = [&] {
            // The close action is queued just before each blocking call, so it runs inside that
            // call's event loop and closes exactly that box.
            whenShown<QDialog>([&](QDialog* dialog) {
                parents << dialog->parentWidget();
                dialog->accept();
            });
        };
        // This outer action runs inside editor.exec(), so both boxes open while the editor is the
        // active modal window.
        QTimer::singleShot(0, [&] {
            closeNextBox();
            if (first == u"question")
                dialogs().message(QStringLiteral("Download?"), Buttons::YesNo, Beep::Question);
            else if (first == u"message")
                dialogs().message(QStringLiteral("Not sent."), Buttons::Ok, Beep::Warning);
            else
                dialogs().inputBox(QStringLiteral("Key"), QStringLiteral("New key:"), QStringLiteral("A1"));
            closeNextBox();
            dialogs().message(QStringLiteral("Invalid number!"), Buttons::Ok, Beep::Warning);
            // Accepting the editor ends its exec() so the test can go on to the comparison.
            editor.accept();
        });
        editor.exec();
        // Both boxes, the first and the one opened after it closed, must have had the editor as
        // parent.
        QCOMPARE(parents, (QList<QWidget*>{&editor, &editor}));
    }

    // Enter and Esc answer No to a question whose Yes deletes or overwrites; other questions keep Yes as default.
    void destructiveQuestionsDefaultToNo_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Enter, destructive") << Buttons::YesNoDefaultNo << int(Qt::Key_Return) << Answer::No;
        QTest::newRow("Esc, destructive") << Buttons::YesNoDefaultNo << int(Qt::Key_Escape) << Answer::No;
        QTest::newRow("Enter, plain question") << Buttons::YesNo << int(Qt::Key_Return) << Answer::Yes;
    }
    void destructiveQuestionsDefaultToNo()
    {
        QFETCH(Buttons, buttons);
        QFETCH(int, key);
        QFETCH(Answer, answer);
        // A real key press is sent to the box, so the answer depends on which button is default
        // and which one Esc maps to.
        whenShown<QMessageBox>([key](QMessageBox* box) { QTest::keyClick(box, Qt::Key(key)); });
        QCOMPARE(dialogs().message(QStringLiteral("Really delete all records?"), buttons, Beep::Question), answer);
    }

    // The font dialog gives the preset font and the colour its colour button chose; cancelling either keeps or
    // gives nothing.
    void fontDialogGivesFontAndColour_data()
    {
        QTest::addColumn<bool>("pickColour");
        QTest::addColumn<bool>("accept");
        // An invalid colour in this column means the dialog must give no answer at all.
        QTest::addColumn<QColor>("expected"); // invalid: no answer
        QTest::newRow("colour chosen") << true << true << QColor(0, 0x80, 0);
        // When the colour dialog is cancelled, the colour passed in (blue) is kept, and the font
        // dialog still answers.
        QTest::newRow("colour dialog cancelled") << false << true << QColor(Qt::blue);
        QTest::newRow("cancelled") << true << false << QColor();
    }
    void fontDialogGivesFontAndColour()
    {
        QFETCH(bool, pickColour);
        QFETCH(bool, accept);
        QFETCH(QColor, expected);
        // The first installed font family is used, so the family check below works on any machine;
        // with no families, value(0) gives an empty name.
        const QFont preset(QFontDatabase::families().value(0), 12);
        whenShown<FontColourDialog>([pickColour, accept](FontColourDialog* dialog) {
            // This inner action is queued before the button click, because the click opens the
            // colour dialog modally and blocks until it closes.
            whenShown<QColorDialog>([pickColour](QColorDialog* colours) {
                colours->setCurrentColor(QColor(0, 0x80, 0));
                pickColour ? colours->accept() : colours->reject();
            });
            dialog->colourButton->click();
            // This line runs only after the colour dialog has closed, so the font dialog sees the
            // colour result first.
            accept ? dialog->accept() : dialog->reject();
        });
        const std::optional<FontChoice> chosen = dialogs().chooseFont(FontChoice{preset, QColor(Qt::blue)});
        QCOMPARE(chosen.has_value(), expected.isValid());
        if (!chosen)
            return;
        QCOMPARE(chosen->colour, expected);
        // Family and size must come back unchanged, since the action never touches the font.
        QCOMPARE(chosen->font.family(), preset.family());
        QCOMPARE(chosen->font.pointSize(), 12);
    }

    void saveAppendsTheDefaultExtensionOnlyToANameWithout_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        // "refs" gains the default extension and becomes "refs.bib"; "refs.txt" already has one
        // and is kept.
        QTest::newRow("no extension") << "refs"
                                      << "refs.bib";
        QTest::newRow("own extension") << "refs.txt"
                                       << "refs.txt";
    }
    void saveAppendsTheDefaultExtensionOnlyToANameWithout()
    {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        QStringList filters;
        whenShown<QFileDialog>([&](QFileDialog* dialog) {
            filters = dialog->nameFilters();
            dialog->selectFile(dir.filePath(typed));
            // The slot is called through the meta-object because QFileDialog declares its accept()
            // override protected.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // The filter is in "description|pattern" form; the comparison below shows it turned into a
        // Qt name filter that lists the pattern in upper and lower case.
        const FileRequest request{QStringLiteral("Export"),
                                  QStringLiteral("BibTeX database (*.bib)|*.BIB"),
                                  QStringLiteral("bib"),
                                  {},
                                  dir.path(),
                                  false};
        QCOMPARE(dialogs().saveFile(request), std::optional<QString>(dir.filePath(chosen)));
        QCOMPARE(filters, QStringList{QStringLiteral("BibTeX database (*.bib) (*.BIB *.bib)")});
    }

    void cancelledDialogsGiveNothing()
    {
        whenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
        // Both calls must answer std::nullopt when their dialog is rejected; the file request here
        // is a default-built one.
        QCOMPARE(dialogs().openFile(FileRequest{}), std::nullopt);
        whenShown<QDialog>([](QDialog* dialog) { dialog->reject(); });
        QCOMPARE(dialogs().inputBox(QStringLiteral("Key"), QStringLiteral("New key:"), QStringLiteral("A1")),
                 std::nullopt);
    }

    void inputBoxGivesTheEditedText()
    {
        // Accepting without editing must give back the preset text "A1" unchanged.
        whenShown<QDialog>([](QDialog* dialog) { dialog->accept(); });
        QCOMPARE(dialogs().inputBox(QStringLiteral("Key"), QStringLiteral("New key:"), QStringLiteral("A1")),
                 std::optional<QString>(QStringLiteral("A1")));
    }

    void openDocumentReportsMissingFiles_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("text");
        // A missing file in an existing folder and a missing folder expect different catalogue
        // entries; the same entry is expected for the folder case whether it is given as a path or
        // as a file: address.
        QTest::newRow("file") << "missing.pdf" << 1000 << 414;
        QTest::newRow("folder") << "no folder/missing.pdf" << 1000 << 415;
        QTest::newRow("file address") << "file:///no folder/missing.pdf" << 1000 << 415;
        QTest::newRow("file, German") << "missing.pdf" << 0 << 414;
        QTest::newRow("folder, Spanish") << "no folder/missing.pdf" << 3000 << 415;
    }
    void openDocumentReportsMissingFiles()
    {
        QFETCH(QString, target);
        QFETCH(int, language);
        QFETCH(int, text);
        // The language is a global offset added to catalogue numbers; it is set back to 1000
        // before any check, so a failing check cannot leave it changed for later tests.
        LanguageOffset = language;
        QTemporaryDir dir;
        // A file: address is passed as it stands; any other target is placed inside the fresh,
        // empty temporary folder.
        const QString path = target.startsWith(u"file:") ? target : dir.filePath(target);
        const QString error = shell().openDocument(path);
        LanguageOffset = 1000;
        // This guards against a missing catalogue entry, which would be empty and make the
        // comparison pass on two empty strings.
        QVERIFY(!error.isEmpty());
        QCOMPARE(error, CatalogEntry(text + language));
    }

    void errorCodesTakeTheirCatalogueTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("text"); // 0: no text
        // Each pair is an error code and the catalogue number expected for it; a zero means the
        // code has no text. Codes 14 and 31 share one text.
        const int table[][2] = {{0, 413},  {2, 414},  {3, 415},  {5, 416},  {6, 417},  {8, 418},  {10, 419},
                                {11, 420}, {12, 421}, {13, 422}, {14, 423}, {15, 424}, {19, 425}, {20, 426},
                                {31, 423}, {1, 0},    {4, 0},    {7, 0},    {32, 0}};
        for (const auto& [code, text] : table)
            QTest::addRow("code %d", code) << code << text;
    }
    void errorCodesTakeTheirCatalogueTexts()
    {
        QFETCH(int, code);
        QFETCH(int, text);
        // Each code is checked under all four language offsets, and the offset is reset right
        // after the call, before the checks.
        for (int language : {0, 1000, 2000, 3000}) {
            LanguageOffset = language;
            const QString error = OpenDocumentErrorText(code);
            LanguageOffset = 1000;
            QCOMPARE(error, text == 0 ? QString() : CatalogEntry(text + language));
            // For codes that have a text, the text must not be empty, so a missing catalogue entry
            // cannot pass as an equal empty string.
            QVERIFY(text == 0 || !error.isEmpty());
        }
    }
};

// QTEST_MAIN creates a QApplication here, which the widget dialogs need.
QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
