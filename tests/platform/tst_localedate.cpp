// Tests of reading dates as spreadsheets write them: ISO, the locale's short and long forms, the two-digit year window.
#include "platform/LocaleDate.h"

#include <QTest>

class LocaleDateTest : public QObject {
    Q_OBJECT

private slots:
    void dates_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("today");
        // An invalid QDate in this column means the text must not be read as a date at all.
        QTest::addColumn<QDate>("date"); // invalid: no date
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale american(QLocale::English, QLocale::UnitedStates);
        // With this date the two-digit years fall into the window 1976 to 2075: 50 years back and
        // 49 ahead of 2026.
        const QDate today(2026, 12, 13);
        // Blanks around the text are ignored; ISO form is accepted whatever the locale.
        QTest::newRow("ISO") << german << " 2024-02-29 " << today << QDate(2024, 2, 29);
        QTest::newRow("short, this year") << german << "13.12.26" << today << QDate(2026, 12, 13);
        QTest::newRow("short, four-digit year") << german << "29.02.2024" << today << QDate(2024, 2, 29);
        QTest::newRow("short, no leading zeros") << german << "1.2.2003" << today << QDate(2003, 2, 1);
        // "00" maps to 2000 through the window, and 2000 is a leap year, so 29 February is valid;
        // the year must be chosen before the day is checked.
        QTest::newRow("leap day of a windowed year") << german << "29.02.00" << today << QDate(2000, 2, 29);
        QTest::newRow("window: 50 years back") << german << "01.01.76" << today << QDate(1976, 1, 1);
        // "75" gives 2075, the last year of the window; one year more ("76", the row above) wraps
        // back to 1976.
        QTest::newRow("window: 49 years ahead") << german << "31.12.75" << today << QDate(2075, 12, 31);
        // With today in 2126 the window is 2076 to 2175, so the same "75" now gives 2175.
        QTest::newRow("window moves with today") << german << "31.12.75" << QDate(2126, 1, 1) << QDate(2175, 12, 31);
        QTest::newRow("window: last century") << german << "31.12.99" << today << QDate(1999, 12, 31);
        // The German long form includes the weekday name and the spelled-out month.
        QTest::newRow("long") << german << "Donnerstag, 29. Februar 2024" << today << QDate(2024, 2, 29);
        QTest::newRow("month first") << american << "2/29/24" << today << QDate(2024, 2, 29);
        QTest::newRow("month first, four digits") << american << "12/13/2026" << today << QDate(2026, 12, 13);
        QTest::newRow("American long") << american << "Thursday, February 29, 2024" << today << QDate(2024, 2, 29);
        QTest::newRow("no such day") << german << "31.02.2020" << today << QDate();
        // A German locale does not read a month-first slash date, even though it would be a valid
        // date.
        QTest::newRow("not the locale's order") << german << "12/31/2020" << today << QDate();
        // A three-digit year is neither a windowed two-digit year nor a full four-digit one, so
        // the text is rejected.
        QTest::newRow("three-digit year") << german << "1.2.203" << today << QDate();
        QTest::newRow("words") << german << "soon" << today << QDate();
    }
    void dates()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QFETCH(QDate, today);
        QFETCH(QDate, date);
        QCOMPARE(ReadLocaleDate(text, locale, today), date);
    }
};

QTEST_GUILESS_MAIN(LocaleDateTest)
#include "tst_localedate.moc"
