// Tests of the about window: texts, the e-mail and web labels opening through the shell, errors, OK and Escape.
#include "app/AboutBox.h"
#include "app/Themes.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Every test here runs with QUORVEL_HOME on a temporary folder and the English catalogue.
class AboutBoxTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;

    // Returns the first label whose whole text matches, or nullptr. Callers that dereference the
    // result depend on the label being there.
    static QLabel* LabelWithText(const QWidget& window, const QString& text)
    {
        for (QLabel* label : window.findChildren<QLabel*>())
            if (label->text() == text)
                return label;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // The variable has to be set before ReopenSettingsFile, so that the settings file opens
        // inside the temporary folder.
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        ReopenSettingsFile();
        LanguageOffset = 1000;
    }
    void init()
    {
        // Both addresses are written again before each test, so a test that empties them does not
        // affect the others.
        SettingsFile().writeString(QStringLiteral("Default"), QStringLiteral("EMail"),
                                   QStringLiteral("library@uni.intranet"));
        SettingsFile().writeString(QStringLiteral("Default"), QStringLiteral("HomePage"),
                                   QStringLiteral("https://uni.intranet/quorvel"));
    }

    void showsNoAddressWithoutSettings()
    {
        SettingsFile().writeString(QStringLiteral("Default"), QStringLiteral("EMail"), QString());
        SettingsFile().writeString(QStringLiteral("Default"), QStringLiteral("HomePage"), QString());
        AboutBox box(nullptr);
        box.show();
        // With both addresses empty, no label shows anything that looks like an e-mail or web
        // address. The clickable labels, recognised by the pointing-hand cursor, must be hidden.
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            QVERIFY2(!label->text().contains(u'@') && !label->text().contains(QStringLiteral("://")),
                     qPrintable(label->text()));
            if (label->cursor().shape() == Qt::PointingHandCursor)
                QVERIFY(!label->isVisible());
        }
    }

    void showsTitleAndTexts()
    {
        QWidget owner;
        AboutBox box(&owner);
        QCOMPARE(box.windowTitle(), QStringLiteral("About Quorvel"));
        QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
        for (const QString& text : {QStringLiteral("Quorvel"), CatalogText(582), QStringLiteral("Version 7.5"),
                                    SupportEMail(), HomePageAddress()})
            QVERIFY2(LabelWithText(box, text), qPrintable(text));
        // The e-mail label looks like a link: it is underlined and blue.
        QLabel* eMail = LabelWithText(box, SupportEMail());
        QVERIFY(eMail->font().underline());
        QCOMPARE(eMail->palette().color(QPalette::WindowText), QColor(Qt::blue));
        box.show();
        // After show, equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(box.minimumSize(), box.maximumSize());
    }

    void linksReadOnTheDarkTheme()
    {
        ApplyTheme(Theme::Dark);
        const AboutBox box(nullptr);
        const int window = box.palette().color(QPalette::Window).lightness();
        // Lightness runs from 0 to 255, so the link must differ from the window by at least 100 to
        // stay readable.
        const int link = LabelWithText(box, SupportEMail())->palette().color(QPalette::WindowText).lightness();
        // The theme is reset before the check, so a failing QVERIFY, which returns at once, does
        // not leave the dark theme for later tests.
        ApplyTheme(Theme::Silver);
        QVERIFY2(std::abs(link - window) >= 100, qPrintable(QStringLiteral("%1 on %2").arg(link).arg(window)));
    }

    // The calls in order: message texts, opened targets, beep kinds.
    void labelsOpenThroughTheShell_data()
    {
        QTest::addColumn<bool>("eMail");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("calls");
        const QString mailTo = QStringLiteral("openDocument: MAILTO:") + SupportEMail();
        const QString readFirst = QStringLiteral("message: ") + CatalogText(586);
        const QString web = QStringLiteral("openDocument: ") + HomePageAddress();
        const QString warning = QStringLiteral("beep: warning");
        // The e-mail label shows message 586 before it opens the mail target, while the web label
        // opens its address at once. A failure adds a warning beep followed by the error text.
        QTest::newRow("e-mail") << true << QString() << QStringList{readFirst, mailTo};
        QTest::newRow("e-mail fails") << true << CatalogText(414)
                                      << QStringList{readFirst, mailTo, warning, "message: " + CatalogText(414)};
        QTest::newRow("web") << false << QString() << QStringList{web};
        QTest::newRow("web fails") << false << CatalogText(415)
                                   << QStringList{web, warning, "message: " + CatalogText(415)};
    }

    void labelsOpenThroughTheShell()
    {
        QFETCH(bool, eMail);
        QFETCH(QString, error);
        QFETCH(QStringList, calls);
        // This guards against an empty catalogue entry, which would let the expected message match
        // trivially.
        QVERIFY(!CatalogText(586).isEmpty());
        ScriptedServices scripted;
        // openDocument fails with this text when it is not empty.
        scripted.openDocumentError = error;
        AboutBox box(nullptr);
        box.show();

        QTest::mouseClick(LabelWithText(box, eMail ? SupportEMail() : HomePageAddress()), Qt::LeftButton);

        QStringList made;
        for (const ScriptedServices::Call& call : scripted.calls)
            made << call.kind + QStringLiteral(": ") + (call.kind == QStringLiteral("beep") ? call.detail : call.text);
        QCOMPARE(made, calls);
    }

    void okPlaysKlopfAndCloses()
    {
        ScriptedServices scripted;
        AboutBox box(nullptr);
        box.show();
        QTest::mouseClick(box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        // OK plays the KLOPF sound before it closes the box as accepted.
        QCOMPARE(scripted.soundsPlayed(), QStringList{QStringLiteral("KLOPF")});
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    void escapeCloses()
    {
        ScriptedServices scripted;
        AboutBox box(nullptr);
        box.show();
        // The window must be exposed before the key can reach it.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(!box.isVisible());
        // Escape closes the box without the sound that OK plays.
        QVERIFY(scripted.soundsPlayed().isEmpty());
    }
};

QTEST_MAIN(AboutBoxTest)
#include "tst_aboutbox.moc"
