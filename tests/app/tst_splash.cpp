// Tests of the splash window: borderless and on top, carries its texts, and goes away by itself.
#include "app/Splash.h"
#include "store/Catalog.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWidget>

// Each data row sets LanguageOffset before the splash is built. The texts it must carry are then
// checked under both the English (1000) and the German (0) offset.
class SplashTest : public QObject {
    Q_OBJECT

    static QStringList Texts(const QWidget* window)
    {
        QStringList texts;
        // findChildren searches recursively, so labels inside nested widgets count too. Rich-text
        // markup is kept as set, which is why the checks compare strings containing sub and sup
        // tags.
        for (const QLabel* label : window->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }

private slots:
    void showsItsTextsAndCloses_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 1000;
        QTest::newRow("German") << 0;
    }

    void showsItsTextsAndCloses()
    {
        QFETCH(int, language);
        // The global must be set before ShowSplash, because the splash reads its texts while it is
        // being built.
        LanguageOffset = language;
        QWidget owner;
        owner.show();

        ShowSplash(&owner);

        // A QPointer turns null once the splash is deleted, which is what the last check waits
        // for. Finding it by object name also requires the splash to be a descendant of owner.
        QPointer<QWidget> splash = owner.findChild<QWidget*>(QStringLiteral("Splash"));
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        QVERIFY(splash->isWindow());
        QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(splash->size(), QSize(641, 288));
        const QStringList texts = Texts(splash);
        // Without this guard an empty catalog text would pass whenever any label happened to be
        // empty.
        QVERIFY(!CatalogText(48).isEmpty());
        for (const QString& text : {CatalogText(48), CatalogText(49), QStringLiteral("BibT<sub>E</sub>X"),
                                    QStringLiteral("Open"), QStringLiteral("Office")})
            QVERIFY2(texts.contains(text), qPrintable(text));
        // The Word mention must appear in exactly one label, so a duplicated label fails as surely
        // as a missing one.
        QVERIFY(texts.filter(QStringLiteral("Microsoft Word<sup>")).size() == 1);
        const auto pictures = splash->findChildren<QLabel*>();
        QVERIFY(std::any_of(pictures.begin(), pictures.end(),
                            [](const QLabel* label) { return !label->pixmap().isNull(); }));

        // One second of slack beyond the splash's own duration before the test gives up.
        QTRY_VERIFY_WITH_TIMEOUT(!splash, SplashDurationMs + 1000);
    }
};

QTEST_MAIN(SplashTest)
#include "tst_splash.moc"
