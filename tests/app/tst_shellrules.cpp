// Tests of the main window's pure rules: command-line classification, the save-as name, the editor's size on big
// screens and distinct access keys.
#include "app/AccessKeys.h"
#include "platform/CommandLine.h"
#include "platform/ScreenRules.h"
#include "store/DatabaseFileName.h"

#include <QTest>

// Checks the main window's rules as pure functions, with no application object
// (QTEST_APPLESS_MAIN). The rules are: classifying the first command-line argument, adding the
// database extension to a save-as name, choosing the editor's size basis and scale for the screen,
// detecting large screens, and giving menu captions distinct access keys. Each data-driven test
// compares the function's result with the expected value in its row.
class ShellRulesTest : public QObject {
    Q_OBJECT
private slots:
    void classifiesTheFirstArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("request");
        // "bib" is found in any case and anywhere in the path, and wins over "qvd", as the "bib
        // before qvd" and ".bibliography" rows show.
        QTest::newRow("upper-case bib") << "/refs/export.BIB" << int(CommandLineRequest::ImportBibTeX);
        QTest::newRow("lower-case qvd") << "/refs/my.qvd" << int(CommandLineRequest::OpenDatabase);
        QTest::newRow("upper-case qvd") << "/refs/MY.QVD" << int(CommandLineRequest::OpenDatabase);
        QTest::newRow("bib before qvd") << "/x.bib.qvd" << int(CommandLineRequest::ImportBibTeX);
        QTest::newRow("anywhere in the name") << "/a.bibliography" << int(CommandLineRequest::ImportBibTeX);
        // "qvd" counts only in all lower case or all upper case, so "Qvd" is neither.
        QTest::newRow("mixed case is neither") << "/refs/my.Qvd" << int(CommandLineRequest::None);
        QTest::newRow("text file") << "/notes.txt" << int(CommandLineRequest::None);
    }
    void classifiesTheFirstArgument()
    {
        QFETCH(QString, argument);
        QFETCH(int, request);
        QCOMPARE(int(ClassifyCommandLineArgument(argument)), request);
    }

    void appendsTheDatabaseExtensionOnlyWhenMissing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "/data/backup"
                                      << "/data/backup.qvd";
        QTest::newRow("other extension kept") << "/data/backup.old"
                                              << "/data/backup.old";
        // Only the file name's part is checked for a dot, so a dot in the folder does not stop
        // ".qvd" from being added.
        QTest::newRow("dot in the folder only") << "/data.d/backup"
                                                << "/data.d/backup.qvd";
    }
    void appendsTheDatabaseExtensionOnlyWhenMissing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QCOMPARE(WithDatabaseExtension(typed), saved);
    }

    void sizesTheEditorForTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("sized");
        QTest::addColumn<QSize>("basis");
        // 1920×1080 is narrowed to four thirds of its height, 1440, and 80 % of 1440×1080 is
        // 1152×864.
        QTest::newRow("full HD: four thirds of the height, then 80 %") << QSize(1920, 1080) << true << QSize(1152, 864);
        QTest::newRow("design screen") << QSize(1024, 768) << false << QSize(1024, 768);
        QTest::newRow("taller only") << QSize(1024, 800) << true << QSize(1024, 800);
        // 1280 is below 1024 × 4/3, so the width is kept. 80 % gives 1024×819.2, stored as 819.
        QTest::newRow("5:4 is not narrowed") << QSize(1280, 1024) << true << QSize(1024, 819);
        QTest::newRow("wide laptop narrowed to 1024, not shrunk") << QSize(1366, 768) << true << QSize(1024, 768);
        // 1300 is below 1022 × 4/3, so there is no narrowing. 80 % gives 1040×817.6, and the row
        // expects 818.
        QTest::newRow("817.6 rounds up") << QSize(1300, 1022) << true << QSize(1040, 818);
    }
    void sizesTheEditorForTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, sized);
        QFETCH(QSize, basis);
        QCOMPARE(EditorNeedsSizing(screen), sized);
        QCOMPARE(EditorBasis(screen), basis);
    }

    void growsTheEditorWithItsFrame()
    {
        // 1152 * 1000 / 1024 = 1125 and 864 * 700 / 768 = 787 (integer division), plus the frame.
        QCOMPARE(EditorOuterSize(QSize(1152, 864), QSize(1000, 700), QSize(8, 30)), QSize(1133, 817));
        // 1152 / 1024 = 1.125. Row 694's basis gives this content scale.
        QCOMPARE(EditorContentScale(QSize(1152, 864)), 1.125);
    }

    void detectsLargeScreens()
    {
        // At 96 dots per inch, a height of 768 is not large but 769 is. At 120 dots per inch, 768
        // already counts.
        QVERIFY(!IsLargeScreen(768, 96));
        QVERIFY(IsLargeScreen(769, 96));
        QVERIFY(IsLargeScreen(768, 120));
    }

    void accessKeysBecomeDistinct_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("free keys stay") << QStringList{} << QStringList{"&File", "Data&base"}
                                        << QStringList{"&File", "Data&base"};
        QTest::newRow("a caption without a key takes one")
            << QStringList{"E"} << QStringList{"Excel", "Export BibTeX"} << QStringList{"E&xcel", "Export &BibTeX"};
        QTest::newRow("same letter, any case")
            << QStringList{} << QStringList{"&Base", "&bibliography"} << QStringList{"&Base", "b&ibliography"};
        QTest::newRow("word start first")
            << QStringList{"S"} << QStringList{"&Supprimer les doublons"} << QStringList{"Supprimer &les doublons"};
        // H and R are taken. "&HTM" moves to T. "&RTF" then finds R and T taken and moves to F.
        // "&Help" moves to e.
        QTest::newRow("taken from before")
            << QStringList{"H", "R"} << QStringList{"&HTM", "&RTF", "&Help"} << QStringList{"H&TM", "RT&F", "H&elp"};
        // When every letter of a caption is taken, its key is dropped and no ampersand remains.
        QTest::newRow("nothing free") << QStringList{"A", "B"} << QStringList{"&Ab"} << QStringList{"Ab"};
        // "&&" is a literal ampersand. The key here is the "d" after it, which is free, so the
        // caption is kept unchanged.
        QTest::newRow("escaped ampersand")
            << QStringList{"X"} << QStringList{"Drag&&&drop"} << QStringList{"Drag&&&drop"};
        QTest::newRow("escaped ampersand moved")
            << QStringList{"D"} << QStringList{"&Drag && drop"} << QStringList{"D&rag && drop"};
    }
    void accessKeysBecomeDistinct()
    {
        QFETCH(QStringList, taken);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, result);
        QSet<QChar> keys;
        for (const QString& key : taken)
            keys.insert(key[0]);
        QCOMPARE(WithDistinctAccessKeys(captions, keys), result);
        for (const QString& caption : result)
            QVERIFY(AccessKeyOf(caption).isNull() || keys.contains(AccessKeyOf(caption)));
        // AccessKeyOf gives the key letter in upper case: "Data&base" yields 'B'.
        QCOMPARE(AccessKeyOf(QStringLiteral("Data&base")), QChar(u'B'));
        // A caption with only escaped ampersands has no access key, so the result is a null QChar.
        QVERIFY(AccessKeyOf(QStringLiteral("Drag && drop")).isNull());
    }
};

QTEST_APPLESS_MAIN(ShellRulesTest)
#include "tst_shellrules.moc"
