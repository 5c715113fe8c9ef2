// Tests of the conversion of the program's file-dialog filters into Qt's name filters.
#include "platform/FileFilter.h"

#include <QTest>

class TestFileFilter : public QObject {
    Q_OBJECT
private slots:
    // Each description|pattern pair becomes one Qt filter: patterns split at ';' and each gains
    // its lower- and upper-case forms after it where they differ, so '*.Dat' yields '*.Dat *.dat
    // *.DAT', and '*.*' becomes '*'.
    void convertsToQtNameFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("upper-case pattern")
            << "BibTeX database (*.bib)|*.BIB" << QStringList{"BibTeX database (*.bib) (*.BIB *.bib)"};
        QTest::newRow("several entries, all files")
            << "Word (*.doc)|*.doc|Word 2007 (*.docx)|*.docx|*.*|*.*"
            << QStringList{"Word (*.doc) (*.doc *.DOC)", "Word 2007 (*.docx) (*.docx *.DOCX)", "*.* (*)"};
        QTest::newRow("patterns separated by semicolons")
            << "Texts|*.txt;*.ASC" << QStringList{"Texts (*.txt *.TXT *.ASC *.asc)"};
        QTest::newRow("description is only the pattern") << "(*.dat)|*.dat" << QStringList{"(*.dat) (*.dat *.DAT)"};
        QTest::newRow("mixed case pattern") << "Style|*.Dat" << QStringList{"Style (*.Dat *.dat *.DAT)"};
        // An empty description is replaced by the pattern list, a missing pattern by '*', and a
        // trailing bar or an empty filter adds no entry.
        QTest::newRow("empty description") << "|*.csv" << QStringList{"*.csv *.CSV (*.csv *.CSV)"};
        QTest::newRow("description without pattern") << "Everything" << QStringList{"Everything (*)"};
        QTest::newRow("trailing bar") << "CSV|*.csv|" << QStringList{"CSV (*.csv *.CSV)"};
        QTest::newRow("empty filter") << "" << QStringList{};
    }
    void convertsToQtNameFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(QtNameFilters(filter), expected);
    }
};

QTEST_GUILESS_MAIN(TestFileFilter)
#include "tst_filefilter.moc"
