// Tests of catalogue number cleaning, the check digits of EAN, ISBN and ISSN, and amounts in hundredths.
#include "lookup/Numbers.h"

#include <QTest>

class NumbersTest : public QObject {
    Q_OBJECT

private slots:
    // Each typed number passes through CleanNumber before the check for its kind. The check digits
    // follow the EAN, ISBN and ISSN rules.
    void numbersAreCleanedAndChecked_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        // EAN weights alternate 1 and 3. For 400638133393 the sum is 89, so the check digit is (10
        // - 89 % 10) % 10 = 1, and a final 2 is wrong.
        QTest::newRow("EAN with hyphens and spaces") << "ean"
                                                     << " 400-6381 333931 " << true;
        QTest::newRow("EAN of a book") << "ean"
                                       << "978-3-16-148410-0" << true;
        QTest::newRow("EAN with a wrong check digit") << "ean"
                                                      << "4006381333932" << false;
        QTest::newRow("EAN of 12 digits") << "ean"
                                          << "400638133393" << false;
        QTest::newRow("EAN of 14 digits") << "ean"
                                          << "40063813339310" << false;
        QTest::newRow("EAN with a letter") << "ean"
                                           << "40063813339A1" << false;
        // ISBN-10 weights run from 10 down to 2. For 030640615 the sum is 130, and 130 % 11 = 9,
        // so the check is 11 - 9 = 2. X stands for 10 and is only valid as the last character.
        QTest::newRow("ISBN-10") << "isbn"
                                 << "0-306-40615-2" << true;
        QTest::newRow("ISBN-10 with check character X") << "isbn"
                                                        << "0-8044-2957-X" << true;
        QTest::newRow("ISBN-10 with check character x") << "isbn"
                                                        << "080442957x" << true;
        QTest::newRow("ISBN-10 mistyped") << "isbn"
                                          << "0-306-40615-3" << false;
        QTest::newRow("ISBN-10 with X inside") << "isbn"
                                               << "03X6406152" << false;
        QTest::newRow("ISBN-13 in the ISBN edit") << "isbn"
                                                  << "978-0-306-40615-7" << true;
        QTest::newRow("ISBN-13 with 979") << "isbn"
                                          << "979-0-2600-0043-8" << true;
        QTest::newRow("ISBN-13 mistyped") << "isbn"
                                          << "978-0-306-40615-8" << false;
        // This EAN has a correct check digit but does not start with 978 or 979, so it is not an
        // ISBN.
        QTest::newRow("EAN that is no ISBN") << "isbn"
                                             << "4006381333931" << false;
        QTest::newRow("ISBN of 9 characters") << "isbn"
                                              << "030640615" << false;
        // ISSN weights run from 8 down to 2. For 0317847 the sum is 120, and 120 % 11 = 10, so the
        // check is 11 - 10 = 1.
        QTest::newRow("ISSN in two groups") << "issn"
                                            << "0317-8471" << true;
        QTest::newRow("ISSN with check character X") << "issn"
                                                     << "1050-124X" << true;
        QTest::newRow("ISSN mistyped") << "issn"
                                       << "0317-8472" << false;
        QTest::newRow("ISSN of 9 digits") << "issn"
                                          << "0317-84710" << false;
        QTest::newRow("empty") << "issn"
                               << "" << false;
    }

    // Whatever the result, the cleaned text must hold no hyphen or space. An empty number goes to
    // the ISSN check.
    void numbersAreCleanedAndChecked()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        const QString cleaned = CleanNumber(typed);
        QVERIFY(!cleaned.contains(u'-') && !cleaned.contains(u' '));
        const bool actual = kind == u"ean"    ? IsValidEan(cleaned)
                            : kind == u"isbn" ? IsValidIsbn(cleaned)
                                              : IsValidIssn(cleaned);
        QCOMPARE(actual, valid);
    }

    // An ISBN-10 becomes 978, then its first nine digits, then a new EAN check digit. For
    // 978030640615 the weighted sum is 93, so the check digit is 7. A 13-digit input is returned
    // unchanged.
    void isbnsBecomeTheirEan()
    {
        QCOMPARE(IsbnAsEan(QStringLiteral("0306406152")), QStringLiteral("9780306406157"));
        QCOMPARE(IsbnAsEan(QStringLiteral("080442957X")), QStringLiteral("9780804429573"));
        QCOMPARE(IsbnAsEan(QStringLiteral("9783161484100")), QStringLiteral("9783161484100"));
    }

    // The amount is in hundredths. "1995" becomes 19 units and 95 hundredths, so "19.95", and
    // leading zeros drop out. Text that is not a plain number is returned unchanged, and empty
    // stays empty.
    void amountsInHundredths_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("four digits") << "1995"
                                     << "19.95";
        QTest::newRow("two digits") << "95"
                                    << "0.95";
        QTest::newRow("one digit") << "5"
                                   << "0.05";
        QTest::newRow("zero") << "0"
                              << "0.00";
        QTest::newRow("leading zeros") << "001995"
                                       << "19.95";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("not a number") << "19,95 EUR"
                                      << "19,95 EUR";
    }

    void amountsInHundredths()
    {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        QCOMPARE(AmountText(amount), text);
    }
};

QTEST_MAIN(NumbersTest)
#include "tst_numbers.moc"
