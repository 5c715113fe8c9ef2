// Tests of relabelling tagged widgets and actions from the text catalogue.
#include "store/Catalog.h"
#include "store/Relabel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The relabelling reads the "tag" dynamic property. Returning the object lets the call sit inside
// a member initialiser.
template <typename T>
T* Tagged(T* object, int tag)
{
    object->setProperty("tag", tag);
    return object;
}

// A window with one tagged control of every kind the relabelling knows, and a few it must leave alone.
struct Window {
    // The window is declared first so it exists before the children that name it as parent.
    // Members are destroyed in reverse order, so the window goes last and deletes those children
    // through Qt parent ownership.
    QWidget window;
    QLabel* label = Tagged(new QLabel(QStringLiteral("design"), &window), 26);
    QLabel* untaggedLabel = new QLabel(QStringLiteral("stays"), &window);
    QPushButton* button = Tagged(new QPushButton(QStringLiteral("design"), &window), 13);
    QCheckBox* check = Tagged(new QCheckBox(QStringLiteral("design"), &window), 70);
    // The radio button is tagged but is a kind the relabelling does not handle, so its text must
    // stay.
    QRadioButton* radio = Tagged(new QRadioButton(QStringLiteral("stays"), &window), 11);
    // On the line edit and the icon-only tool button only the tool tip is relabelled. The line
    // edit's text stays empty.
    QLineEdit* edit = Tagged(new QLineEdit(&window), 34);
    QToolButton* iconButton = Tagged(new QToolButton(&window), 5);
    // The combo and the menu share tag 1 yet get different texts (February/March versus &File), so
    // the kind of control decides which entry a tag reads. A combo's items take successive
    // entries.
    QComboBox* combo = Tagged(new QComboBox(&window), 1);
    QGroupBox* group = Tagged(new QGroupBox(QStringLiteral("design"), &window), 43);
    QMenu* menu = Tagged(new QMenu(QStringLiteral("design"), &window), 1);
    QAction* action = Tagged(new QAction(QStringLiteral("design"), &window), 10);
    // A negative tag still yields a text, as relabelsEveryKindInEnglish expects.
    QAction* negativeAction = Tagged(new QAction(QStringLiteral("design"), &window), -420);
    QTabWidget* tabs = new QTabWidget(&window);
    // The pages have no parent until addTab and addItem reparent them. A page's tag relabels its
    // tab or tool box caption, while the untagged first tab keeps its text.
    QWidget* tabPage = Tagged(new QWidget, 111);
    QToolBox* toolBox = new QToolBox(&window);
    QWidget* toolBoxPage = Tagged(new QWidget, 112);

    Window()
    {
        iconButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
        menu->addAction(action);
        tabs->addTab(new QWidget, QStringLiteral("untagged page"));
        tabs->addTab(tabPage, QStringLiteral("design"));
        toolBox->addItem(toolBoxPage, QStringLiteral("design"));
    }
};

} // namespace

class TestRelabel : public QObject {
    Q_OBJECT

private slots:
    // LanguageOffset is global. It is reset after each test so a language switch cannot carry into
    // the next one, and 1000 gives the English texts these tests expect.
    void init() { LanguageOffset = 1000; }
    void cleanup() { LanguageOffset = 1000; }

    void relabelsEveryKindInEnglish()
    {
        Window w;
        RelabelOwned(&w.window);
        QCOMPARE(w.label->text(), QStringLiteral("Key"));
        QCOMPARE(w.button->text(), QStringLiteral("&Delete all records"));
        QCOMPARE(w.check->text(), CatalogText(570));
        QCOMPARE(w.edit->toolTip(), QStringLiteral("Rec. No."));
        QCOMPARE(w.iconButton->toolTip(), QStringLiteral("Export to BibTeX..."));
        QCOMPARE(w.combo->itemText(0), QStringLiteral("February"));
        QCOMPARE(w.combo->itemText(1), QStringLiteral("March"));
        QCOMPARE(w.group->title(), QStringLiteral("Show Fields:"));
        QCOMPARE(w.menu->title(), QStringLiteral("&File"));
        QCOMPARE(w.action->text(), QStringLiteral("&Single"));
        QCOMPARE(w.action->toolTip(), CatalogText(210));
        QCOMPARE(w.negativeAction->text(), QStringLiteral("Confirm delete"));
        QCOMPARE(w.tabs->tabText(1), QStringLiteral("General"));
        QCOMPARE(w.toolBox->itemText(0), QStringLiteral("Abstract"));
    }

    void leavesUntaggedAndUnknownKindsAlone()
    {
        Window w;
        RelabelOwned(&w.window);
        QCOMPARE(w.untaggedLabel->text(), QStringLiteral("stays"));
        QCOMPARE(w.radio->text(), QStringLiteral("stays"));
        QCOMPARE(w.edit->text(), QString());
        QCOMPARE(w.tabs->tabText(0), QStringLiteral("untagged page"));
    }

    void languageSwitch_data()
    {
        QTest::addColumn<int>("offset");
        QTest::newRow("German") << 0;
        QTest::newRow("French") << 2000;
        QTest::newRow("Spanish") << 3000;
    }
    void languageSwitch()
    {
        QFETCH(int, offset);
        Window w;
        // The window is relabelled twice to show that a second language overwrites texts the first
        // pass set, not only the designer texts. Expected entries are the same base numbers plus
        // the new offset.
        RelabelOwned(&w.window);
        LanguageOffset = offset;
        RelabelOwned(&w.window);
        QCOMPARE(w.label->text(), CatalogEntry(526 + offset));
        QVERIFY(w.label->text() != QStringLiteral("Key"));
        QCOMPARE(w.button->text(), CatalogEntry(513 + offset));
        QCOMPARE(w.edit->toolTip(), CatalogEntry(234 + offset));
        QCOMPARE(w.combo->itemText(1), CatalogEntry(402 + offset));
        QCOMPARE(w.group->title(), CatalogEntry(543 + offset));
        QCOMPARE(w.action->text(), CatalogEntry(510 + offset));
        QCOMPARE(w.action->toolTip(), CatalogEntry(210 + offset));
        QCOMPARE(w.tabs->tabText(1), CatalogEntry(611 + offset));
        // An untagged control stays unchanged across both passes.
        QCOMPARE(w.untaggedLabel->text(), QStringLiteral("stays"));
    }

    void germanLabels()
    {
        Window w;
        LanguageOffset = 0;
        RelabelOwned(&w.window);
        QCOMPARE(w.label->text(), QStringLiteral("Kürzel"));
        QCOMPARE(w.combo->itemText(0), QStringLiteral("Februar"));
    }

    void applicationRootReachesTopLevelWindows()
    {
        Window w;
        // The dialog is a child of the window, and the label is a parentless top-level widget.
        // Relabelling from qApp must reach both.
        auto* dialog = new QWidget(&w.window, Qt::Dialog);
        QLabel* dialogLabel = Tagged(new QLabel(dialog), 28);
        QLabel* topLevelLabel = Tagged(new QLabel, 84);
        RelabelOwned(qApp);
        QCOMPARE(w.label->text(), QStringLiteral("Key"));
        QCOMPARE(dialogLabel->text(), QStringLiteral("Year"));
        QCOMPARE(topLevelLabel->text(), CatalogText(584));
        // Only the parentless label needs deleting by hand. The dialog and its label go with the
        // window.
        delete topLevelLabel;
    }

    void singleComponent()
    {
        QLabel label;
        label.setProperty("tag", 84);
        // RelabelComponent relabels a single object without walking any children.
        RelabelComponent(&label);
        QCOMPARE(label.text(), QStringLiteral("About Quorvel"));
    }
};

QTEST_MAIN(TestRelabel)
#include "tst_relabel.moc"
