// Pictures the list window for the README: quorvel_list_screenshot <png with the keyword panel> <png filtered>.
#include "dbctrls/DbGrid.h"
#include "listview/ListWindow.h"
#include "office/OfficeLink.h"
#include "platform/IniFile.h"
#include "platform/ProcessValues.h"
#include "platform/QtDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <memory>

namespace {

// One sample record, each field a UTF-8 C string; fill copies every member into the table field of
// the same meaning.
struct Sample {
    const char* key;
    const char* author;
    const char* title;
    const char* year;
    const char* type;
    const char* keywords;
};

// Fixed rows written in array order. One entry repeats another's author and title with a misspelt
// name and key, so the tolerant author filter in the second picture has a near match to show
// beside the exact one.
const Sample Samples[] = {
    {"Shannon1948", "Shannon, Claude E.", "A mathematical theory of communication", "1948", "article",
     "Information theory, Coding"},
    {"Turing1936", "Turing, Alan M.", "On computable numbers, with an application to the Entscheidungsproblem", "1936",
     "article", "Computability, Logic"},
    {"Turing1950", "Turing, Alan M.", "Computing machinery and intelligence", "1950", "article",
     "Artificial intelligence, Philosophy"},
    {"Knuth1968", "Knuth, Donald E.", "The Art of Computer Programming, Volume 1", "1968", "book",
     "Algorithms, Programming"},
    {"Knuth1984", "Knuth, Donald E.", "Literate programming", "1984", "article", "Programming, Documentation"},
    {"Dijkstra1959", "Dijkstra, Edsger W.", "A note on two problems in connexion with graphs", "1959", "article",
     "Algorithms, Graphs"},
    {"Dijkstra1968", "Dijkstra, Edsger W.", "Go to statement considered harmful", "1968", "article",
     "Programming, Structured"},
    {"Hoare1969", "Hoare, C. A. R.", "An axiomatic basis for computer programming", "1969", "article",
     "Logic, Verification"},
    {"Codd1970", "Codd, Edgar F.", "A relational model of data for large shared data banks", "1970", "article",
     "Databases, Relational"},
    {"Cook1971", "Cook, Stephen A.", "The complexity of theorem-proving procedures", "1971", "inproceedings",
     "Complexity, Logic"},
    {"Lamport1978", "Lamport, Leslie", "Time, clocks, and the ordering of events in a distributed system", "1978",
     "article", "Distributed systems"},
    {"Diffie1976", "Diffie, Whitfield and Hellman, Martin E.", "New directions in cryptography", "1976", "article",
     "Cryptography"},
    {"Rivest1978", "Rivest, Ronald L. and Shamir, Adi and Adleman, Leonard",
     "A method for obtaining digital signatures and public-key cryptosystems", "1978", "article",
     "Cryptography, Signatures"},
    {"Backus1978", "Backus, John", "Can programming be liberated from the von Neumann style?", "1978", "article",
     "Programming, Functional"},
    {"Kernighan1978", "Kernighan, Brian W. and Ritchie, Dennis M.", "The C Programming Language", "1978", "book",
     "Programming, Languages"},
    {"Lampson1983", "Lampson, Butler W.", "Hints for computer system design", "1983", "inproceedings",
     "Systems, Design"},
    {"Brooks1975", "Brooks, Frederick P.", "The Mythical Man-Month", "1975", "book", "Software engineering"},
    {"Parnas1972", "Parnas, David L.", "On the criteria to be used in decomposing systems into modules", "1972",
     "article", "Software engineering, Design"},
    {"McCarthy1960", "McCarthy, John", "Recursive functions of symbolic expressions and their computation by machine",
     "1960", "article", "Lisp, Functional"},
    {"Thompson1984", "Thompson, Ken", "Reflections on trusting trust", "1984", "article", "Security"},
    {"Shanon1949", "Shanon, C. E. and Weaver, W.", "The mathematical theory of communication", "1949", "book",
     "Information theory"},
    {"Hamming1950", "Hamming, Richard W.", "Error detecting and error correcting codes", "1950", "article", "Coding"},
};

// Each row is written between append and post with one post per sample, so the table ends with
// exactly as many records as Samples has entries.
void fill(Table& table)
{
    for (const Sample& sample : Samples) {
        table.append();
        table.setText(Field::Kuerzel, QString::fromUtf8(sample.key));
        table.setText(Field::Autor, QString::fromUtf8(sample.author));
        table.setText(Field::Titel, QString::fromUtf8(sample.title));
        table.setText(Field::Jahr, QString::fromUtf8(sample.year));
        table.setText(Field::Typ, QString::fromUtf8(sample.type));
        table.setText(Field::Schlagworte, QString::fromUtf8(sample.keywords));
        table.post();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    // Exactly two output paths are accepted; any other count returns 2 before any setting or
    // window is touched, which keeps it apart from the 1 returned when a save fails.
    if (arguments.size() != 3)
        return 2;
    QtServices::install();
    IniFile& settings = SettingsFile();
    // These go into the same settings store the program reads, before any window is built, so the
    // windows created below start with sounds off and the list's field option on.
    settings.writeBool(QStringLiteral("Default"), QStringLiteral("PlaySounds"), false);
    settings.writeBool(QStringLiteral("ListView"), QStringLiteral("Field[43]"), true);
    // 1000 is the offset the main window's English command sets, so the catalogue texts come out
    // in English.
    LanguageOffset = 1000;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Large when the primary screen is taller than 768 pixels or denser than 96 logical dpi:
    // 1920x1080 at 96 dpi counts as large, 1366x768 at 96 dpi does not.
    LargeScreen = screen->size().height() > 768 || screen->logicalDotsPerInch() > 96;

    // The unique_ptr deletes the module when main returns, while the global pointer lets the
    // windows reach it. Schema, primary index and field names are set up before fill writes any
    // row.
    const std::unique_ptr<DataModule> dataModule(TheDataModule = new DataModule);
    DataModule::createSchema(TheDataModule->table);
    DataModule::definePrimaryIndex(TheDataModule->table);
    TheDataModule->refreshBibFieldNames();
    fill(TheDataModule->table);

    // The word-processor buttons are enabled as in the program; nothing here starts an office.
    OfficeLink officeLink(OfficeFeedback{});
    // The link is declared before the form, so it is destroyed after the form that uses it.
    SetWordProcessorLink(&officeLink);
    ListWindow form;
    form.resize(screen->availableSize());
    form.show();
    // Starts true and each save result is ANDed in, so a failure of either picture makes main
    // return 1.
    bool saved = true;
    // The keyword panel open, sorted by title, two rows selected with their keywords marked.
    QTimer::singleShot(300, [&] {
        form.toggleKeywordPanel();
        form.sortByColumn(2);
        GridModel* grid = form.grid->gridModel();
        // The bookmarks are read after the title sort, so the selection follows row positions in
        // title order, not the order of Samples.
        grid->selectRecords({form.grid->table()->bookmarkAt(4), form.grid->table()->bookmarkAt(9)});
        form.grid->table()->setRecNo(10);
        form.showSelectionState();
    });
    QTimer::singleShot(800, [&] {
        // The save is written before saved in the AND, so it runs even when an earlier save has
        // failed.
        saved = form.grab().save(arguments[1]) && saved;
        // Filtered on the author at the default tolerance: the misspelt Shanon is found beside Shannon.
        form.grid->gridModel()->clearSelection();
        form.filterFieldBox->setCurrentIndex(1);
        // Qt emits activated only on user interaction, not on setCurrentIndex, so the signal is
        // emitted by hand to run the window's own handler for the chosen field.
        emit form.filterFieldBox->activated(1);
        form.filterEdit->setText(QStringLiteral("Shannon"));
    });
    QTimer::singleShot(1300, [&] {
        saved = form.grab().save(arguments[2]) && saved;
        QApplication::quit();
    });
    QApplication::exec();
    // 0 only when both pictures were saved.
    return saved ? 0 : 1;
}
