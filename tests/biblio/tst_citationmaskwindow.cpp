// Tests of the citation mask window CitationMaskWindow and of its opening from the main window.
#include "app/MainWindow.h"
#include "biblio/CitationMaskWindow.h"
#include "platform/IniFile.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

// Unlike tst_citation, every test gets a new temporary home, so no stored mask carries over
// between tests.
class CitationMaskWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    Table table_;

    // QVERIFY returns only from this helper on failure; the calling test goes on.
    void setAuthor(const QString& authors)
    {
        table_.setText(Field::Autor, authors);
        QVERIFY(table_.post());
    }

    // Combo indices are field indices, and the four edits take fills in the order Fill1 to Fill4;
    // boxes needs at least three entries and fills four, and an index of -1 leaves a box without a
    // selection.
    static void setControls(CitationMaskWindow& form, const QList<int>& boxes, const QStringList& fills,
                            bool firstNames)
    {
        const QList<QComboBox*> combos = {form.firstFieldBox, form.secondFieldBox, form.thirdFieldBox};
        const QList<QLineEdit*> edits = {form.prefixEdit, form.firstSeparatorEdit, form.secondSeparatorEdit,
                                         form.suffixEdit};
        for (int i = 0; i < combos.size(); ++i)
            combos[i]->setCurrentIndex(boxes[i]);
        for (int i = 0; i < edits.size(); ++i)
            edits[i]->setText(fills[i]);
        form.firstNamesBox->setChecked(firstNames);
    }

private slots:
    void init()
    {
        // Assigning a new directory destroys the previous one and its contents.
        home_ = std::make_unique<QTemporaryDir>();
        qputenv("QUORVEL_HOME", home_->path().toUtf8());
        ReopenSettingsFile();
        // English captions and the "and" joiner are expected below.
        LanguageOffset = 1000;
        DataModule::createSchema(table_);
        // One field added after the schema's fields; with it 45 names Rating, a valid but empty
        // field in this test.
        QList<FieldDef> fields = table_.fields();
        fields << FieldDef{QStringLiteral("Rating"), FieldType::Text, 20};
        table_.setFields(fields);
        table_.append();
        table_.setText(Field::Kuerzel, QStringLiteral("Smith:2001-a/b"));
        table_.setText(Field::Jahr, QStringLiteral("2001"));
        table_.setText(Field::Titel, QStringLiteral("{T}ypesetting--Notes"));
        setAuthor(QStringLiteral("Hans Müller"));
    }

    void opensWithTheStoredMaskAndItsCaptions()
    {
        const CitationMaskWindow form(table_);
        // The window has a fixed size.
        QCOMPARE(form.size(), QSize(667, 164));
        QStringList captions;
        // All labels but the example: three element captions and four "Characters" captions,
        // compared after sorting.
        for (const QLabel* label : form.findChildren<QLabel*>())
            if (label != form.exampleLabel)
                captions << label->text();
        captions.sort();
        QCOMPARE(captions, (QStringList{"1st Element", "2nd Element", "3rd Element", "Characters", "Characters",
                                        "Characters", "Characters"}));
        QCOMPARE(form.firstNamesBox->text(), QStringLiteral("First Names"));
        QCOMPARE(form.exampleLabel->font().pixelSize(), 16);
        QVERIFY(form.exampleLabel->font().bold());

        for (const QComboBox* box : {form.firstFieldBox, form.secondFieldBox, form.thirdFieldBox}) {
            QCOMPARE(box->count(), table_.fieldCount());
            // Standard fields are listed under their catalog titles at their field index, the
            // added field under its own name as the last item.
            QCOMPARE(box->itemText(Field::Autor), CatalogText(FieldTitleBase + Field::Autor));
            QCOMPARE(box->itemText(table_.fieldCount() - 1), QStringLiteral("Rating"));
        }
        // Defaults with no stored mask: Autor, Jahr and no third element.
        QCOMPARE(form.mask().boxes, (std::array<int, 3>{1, 3, -1}));
        QCOMPARE(form.firstSeparatorEdit->text(), QStringLiteral(" ("));
        QVERIFY(form.firstNamesBox->isChecked());
        QCOMPARE(form.exampleLabel->text(), QStringLiteral("Müller, Hans (2001)"));
    }

    // Tab takes the controls as they are shown: each box after the characters before it, then the check box, OK.
    void tabFollowsTheControlsAsShown()
    {
        CitationMaskWindow form(table_);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QList<QWidget*> shown = {form.prefixEdit,     form.firstFieldBox,       form.firstSeparatorEdit,
                                       form.secondFieldBox, form.secondSeparatorEdit, form.thirdFieldBox,
                                       form.suffixEdit,     form.firstNamesBox,       form.okButton};
        // Each Tab is sent to the widget that has focus at that moment, so a wrong step fails at
        // the first control that differs.
        form.prefixEdit->setFocus();
        for (qsizetype i = 1; i < shown.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), shown[i]);
        }
    }

    void exampleFollowsEveryControl_data()
    {
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<QStringList>("fills");
        QTest::addColumn<bool>("firstNames");
        QTest::addColumn<QString>("authors");
        QTest::addColumn<QString>("example");

        // These are the default fills shown when no mask is stored.
        const QStringList defaultFills{"", " (", ")", ""};
        QTest::newRow("key in front") << QList<int>{0, 3, -1} << QStringList{"[", " (", ")", ""} << true
                                      << "Hans Müller"
                                      << "[Smith:2001-a/b (2001)";
        QTest::newRow("one-word author without first names")
            << QList<int>{1, 3, -1} << defaultFills << false << "Müller"
            << "Müller[FIRSTNAME]  (2001)";
        QTest::newRow("two authors without first names")
            << QList<int>{1, 3, -1} << defaultFills << false << "Hans Müller and Eva Schulz"
            << "Müller and Schulz (2001)";
        QTest::newRow("bibtex-form author with first names")
            << QList<int>{1, 3, -1} << defaultFills << true << "Shannon, Claude E."
            << "Shannon, Claude E. (2001)";
        QTest::newRow("no second element") << QList<int>{1, -1, -1} << defaultFills << true << "Hans Müller"
                                           << "Müller, Hans ()";
        // Box 45 is the empty Rating field, so the two fills around it meet as "||".
        QTest::newRow("title rendered, optional field empty")
            << QList<int>{2, 45, 3} << QStringList{"<", "|", "|", ">"} << true << "Hans Müller"
            << "<Typesetting–Notes||2001>";
    }

    // The controls change after construction, so the example must follow every change, not only
    // the opening state.
    void exampleFollowsEveryControl()
    {
        QFETCH(QList<int>, boxes);
        QFETCH(QStringList, fills);
        QFETCH(bool, firstNames);
        QFETCH(QString, authors);
        QFETCH(QString, example);
        setAuthor(authors);
        CitationMaskWindow form(table_);
        setControls(form, boxes, fills, firstNames);
        QCOMPARE(form.exampleLabel->text(), example);
    }

    void closingStoresTheMask_data()
    {
        QTest::addColumn<bool>("byOkButton");
        QTest::newRow("OK button") << true;
        QTest::newRow("closed otherwise") << false;
    }

    void closingStoresTheMask()
    {
        QFETCH(bool, byOkButton);
        const QList<int> boxes{0, -1, 45};
        const QStringList fills{" [", "'x'", " ( ", "] "};
        {
            CitationMaskWindow form(table_);
            form.show();
            setControls(form, boxes, fills, false);
            if (byOkButton)
                form.okButton->click();
            else
                form.close();
        }
        // Read without reopening the file, then again through a new window after a reopen.
        const CitationMask stored = ReadCitationMask();
        QCOMPARE(stored.boxes, (std::array<int, 3>{0, -1, 45}));
        QCOMPARE(QStringList(stored.fills.begin(), stored.fills.end()), fills);
        QVERIFY(!stored.firstNames);

        ReopenSettingsFile();
        const CitationMaskWindow reopened(table_);
        QCOMPARE(reopened.mask().boxes, stored.boxes);
        QCOMPARE(reopened.prefixEdit->text(), QStringLiteral(" ["));
        QVERIFY(!reopened.firstNamesBox->isChecked());
    }

    void quotationFormatActionOpensIt()
    {
        // The main window needs a data module, created before it and deleted after its scope ends.
        const ScriptedServices scripted;
        TheDataModule = new DataModule;
        {
            MainWindow main{QStringList()};
            QAction* action = main.findChild<QAction*>(QStringLiteral("citationMaskAction"));
            QVERIFY(action->isEnabled());
            QString title;
            // Queued to run once the dialog opened by trigger is active; trigger returns only
            // after the dialog closes, so the title is set by then. QVERIFY here returns only from
            // the lambda.
            QTimer::singleShot(0, this, [&] {
                auto* form = qobject_cast<CitationMaskWindow*>(QApplication::activeModalWidget());
                QVERIFY(form);
                title = form->windowTitle();
                form->suffixEdit->setText(QStringLiteral("."));
                form->close();
            });
            action->trigger();
            QCOMPARE(title, QStringLiteral("Format Quotation"));
        }
        delete TheDataModule;
        TheDataModule = nullptr;
        // The suffix typed before closing is Fill4, read after both windows are gone.
        QCOMPARE(ReadCitationMask().fills[3], QStringLiteral("."));
    }
};

QTEST_MAIN(CitationMaskWindowTest)
#include "tst_citationmaskwindow.moc"
