// Tests of the settings file: Windows INI lookups and values, kept order and spelling, writing through at once.
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestIniFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Most tests share this default file name, which is why cleanup deletes it after each test.
    QString path(const QString& name = QStringLiteral("quorvel.ini")) const { return dir_.filePath(name); }

    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened gives empty bytes, so a missing file fails the byte
        // comparisons instead of aborting the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // QVERIFY returns from this helper only, so a failed open ends the helper and the caller
        // goes on running.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void cleanup() { QFile::remove(path()); }

    void missingFileGivesDefaults()
    {
        // The folder "nowhere" does not exist, and every read must still give the default passed
        // in; nothing is created by reading.
        const IniFile ini(dir_.filePath(QStringLiteral("nowhere/quorvel.ini")));
        QCOMPARE(ini.readString(QStringLiteral("Default"), QStringLiteral("Filename"), QStringLiteral("quorvel.qvd")),
                 QStringLiteral("quorvel.qvd"));
        QCOMPARE(ini.readInteger(QStringLiteral("Default"), QStringLiteral("Language"), 1000), 1000);
        QCOMPARE(ini.readBool(QStringLiteral("Default"), QStringLiteral("PlaySounds"), true), true);
        QVERIFY(!ini.sectionExists(QStringLiteral("Default")));
        QVERIFY(!ini.valueExists(QStringLiteral("Default"), QStringLiteral("Language")));
        QVERIFY(ini.readSection(QStringLiteral("Default")).isEmpty());
    }

    void everyWriteReachesTheDiskAtOnce()
    {
        // The folder "new folder" does not exist yet; the first write must create it, and each
        // write reports success.
        const QString file = dir_.filePath(QStringLiteral("new folder/quorvel.ini"));
        IniFile ini(file);
        QVERIFY(ini.writeString(QStringLiteral("Default"), QStringLiteral("Data"), QStringLiteral("/home/u/refs/")));
        QVERIFY(ini.writeInteger(QStringLiteral("Default"), QStringLiteral("Language"), 2000));
        QVERIFY(ini.writeBool(QStringLiteral("Default"), QStringLiteral("PlaySounds"), false));
        QVERIFY(ini.writeBool(QStringLiteral("Intro"), QStringLiteral("Show"), true));
        QVERIFY(ini.writeInteger(QStringLiteral("Default"), QStringLiteral("Style"), -1));

        // A second object reads the file while the first still lives, so each value must already
        // be on disk and not just held in memory.
        const IniFile other(file);
        QCOMPARE(other.readString(QStringLiteral("Default"), QStringLiteral("Data")), QStringLiteral("/home/u/refs/"));
        QCOMPARE(other.readInteger(QStringLiteral("Default"), QStringLiteral("Language"), 1000), 2000);
        QCOMPARE(other.readBool(QStringLiteral("Default"), QStringLiteral("PlaySounds"), true), false);
        QCOMPARE(other.readBool(QStringLiteral("Intro"), QStringLiteral("Show"), false), true);
        QCOMPARE(other.readInteger(QStringLiteral("Default"), QStringLiteral("Style"), 0), -1);
        // The expected bytes show the format: CRLF line ends, booleans as 0 and 1, new keys added
        // at the end of their section, and one blank line before each section that follows
        // another.
        QCOMPARE(bytesOf(file),
                 QByteArray("[Default]\r\nData=/home/u/refs/\r\nLanguage=2000\r\nPlaySounds=0\r\nStyle=-1\r\n"
                            "\r\n[Intro]\r\nShow=1\r\n"));
    }

    void lookupIgnoresCaseAndKeepsTheFirstSpelling()
    {
        IniFile ini(path());
        ini.writeBool(QStringLiteral("ListView"), QStringLiteral("Field[45]"), false);
        // The second write differs only in case, so it updates the same key; the file keeps
        // "ListView" and "Field[45]" as first written.
        ini.writeBool(QStringLiteral("LISTVIEW"), QStringLiteral("field[45]"), true);
        ini.writeString(QStringLiteral("listview"), QStringLiteral("Width[3]"), QStringLiteral("120"));

        QCOMPARE(ini.readBool(QStringLiteral("listView"), QStringLiteral("FIELD[45]"), false), true);
        QVERIFY(ini.valueExists(QStringLiteral("LISTVIEW"), QStringLiteral("width[3]")));
        QVERIFY(ini.sectionExists(QStringLiteral("listview")));
        // Keys come back in file order and in their stored spelling, whatever case the section
        // name is asked in.
        QCOMPARE(ini.readSection(QStringLiteral("ListView")), (QStringList{"Field[45]", "Width[3]"}));
        QCOMPARE(bytesOf(path()), QByteArray("[ListView]\r\nField[45]=1\r\nWidth[3]=120\r\n"));
    }

    void rewritingKeepsTheOrderOfSectionsAndKeys()
    {
        // The hand-written file has comment lines, a blank line between sections and keys out of
        // numeric order; all of it must survive the writes below.
        writeBytes(path(), "; written by hand\r\n[OptFelder]\r\nOptFeld1=Standort\r\nAnzOptFelder=2\r\n; keep me\r\n"
                           "OptFeld0=Signatur\r\n\r\n[Quoting]\r\nBox1=3\r\n");
        IniFile ini(path());
        ini.writeInteger(QStringLiteral("OptFelder"), QStringLiteral("AnzOptFelder"), 3);
        ini.writeString(QStringLiteral("OptFelder"), QStringLiteral("OptFeld2"), QStringLiteral("Regal"));
        ini.writeString(QStringLiteral("Default"), QStringLiteral("Filename"), QStringLiteral("x.qvd"));
        // The new key OptFeld2 goes after the last line of its section, even after the "; keep me"
        // comment, and the new section Default goes at the end. A blank line now separates the
        // leading comment from the first section, while the existing blank line before Quoting is
        // not doubled.
        QCOMPARE(bytesOf(path()),
                 QByteArray("; written by hand\r\n\r\n[OptFelder]\r\nOptFeld1=Standort\r\nAnzOptFelder=3\r\n"
                            "; keep me\r\nOptFeld0=Signatur\r\nOptFeld2=Regal\r\n\r\n[Quoting]\r\nBox1=3\r\n"
                            "\r\n[Default]\r\nFilename=x.qvd\r\n"));
        QCOMPARE(ini.readSection(QStringLiteral("OptFelder")),
                 (QStringList{"OptFeld1", "AnzOptFelder", "OptFeld0", "OptFeld2"}));
    }

    void deletingKeysAndErasingSections()
    {
        IniFile ini(path());
        // Writes OptFeld0..OptFeld2 with values F0..F2, so the section holds three keys before the
        // delete.
        for (int k = 0; k < 3; ++k)
            ini.writeString(QStringLiteral("OptFelder"), QStringLiteral("OptFeld%1").arg(k),
                            QStringLiteral("F%1").arg(k));
        ini.writeBool(QStringLiteral("ListView"), QStringLiteral("Field[45]"), false);
        ini.writeBool(QStringLiteral("ListView"), QStringLiteral("Field[0]"), true);

        QVERIFY(ini.deleteKey(QStringLiteral("optfelder"), QStringLiteral("OPTFELD1")));
        // Deleting a key or section that is not there still reports success, as the two calls
        // below require.
        QVERIFY(ini.deleteKey(QStringLiteral("OptFelder"), QStringLiteral("NoSuchKey")));
        QVERIFY(ini.deleteKey(QStringLiteral("NoSuchSection"), QStringLiteral("OptFeld0")));
        QVERIFY(ini.eraseSection(QStringLiteral("LISTVIEW")));

        const IniFile other(path());
        QCOMPARE(other.readSection(QStringLiteral("OptFelder")), (QStringList{"OptFeld0", "OptFeld2"}));
        // Passing the key name as the default shows the key is gone: had it survived, the stored
        // "F1" would come back instead.
        QCOMPARE(other.readString(QStringLiteral("OptFelder"), QStringLiteral("OptFeld1"), QStringLiteral("OptFeld1")),
                 QStringLiteral("OptFeld1"));
        QVERIFY(!other.sectionExists(QStringLiteral("ListView")));
        QCOMPARE(other.readBool(QStringLiteral("ListView"), QStringLiteral("Field[0]"), false), false);
        // After the ListView section is erased, the file holds nothing else: no header and no
        // trailing blank line.
        QCOMPARE(bytesOf(path()), QByteArray("[OptFelder]\r\nOptFeld0=F0\r\nOptFeld2=F2\r\n"));
    }

    void valuesReadAsWindowsReadsThem_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("boolean");
        // Defaults used below: text "dflt", integer 7, boolean true.
        QTest::newRow("zero") << QByteArray("v=0") << "0" << 0 << false;
        QTest::newRow("one") << QByteArray("v=1") << "1" << 1 << true;
        QTest::newRow("other integer") << QByteArray("v=-5") << "-5" << -5 << true;
        QTest::newRow("blanks around") << QByteArray("  v  =  0  ") << "0" << 0 << false;
        // "0x1F" reads as 31 and Pascal-style "$10" as 16; any non-zero integer reads as true.
        QTest::newRow("hexadecimal") << QByteArray("v=0x1F") << "0x1F" << 31 << true;
        QTest::newRow("Pascal hexadecimal") << QByteArray("v=$10") << "$10" << 16 << true;
        // A word is no number, so the integer read falls back to 7 and the boolean read to true,
        // rather than treating "false" as false.
        QTest::newRow("word is no number") << QByteArray("v=false") << "false" << 7 << true;
        // The key exists with empty text, so the string read gives "" and not "dflt", while the
        // number reads still fall back.
        QTest::newRow("empty value") << QByteArray("v=") << "" << 7 << true;
        // One pair of matching quotes is stripped and the blanks inside them are kept; a lone
        // quote stays as it is, and single quotes count too, so '0' reads as the number 0.
        QTest::newRow("enclosing quotes") << QByteArray("v=\" a b \"") << " a b " << 7 << true;
        QTest::newRow("single quotes") << QByteArray("v='0'") << "0" << 0 << false;
        QTest::newRow("lone quote") << QByteArray("v=\"") << "\"" << 7 << true;
        QTest::newRow("equals in value") << QByteArray("v=a=b") << "a=b" << 7 << true;
        // The file holds only w, so all three reads for v give their defaults.
        QTest::newRow("missing key") << QByteArray("w=0") << "dflt" << 7 << true;
    }
    void valuesReadAsWindowsReadsThem()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, text);
        QFETCH(int, integer);
        QFETCH(bool, boolean);
        // The line ends are bare LF here, unlike the CRLF the writer uses, so reading must accept
        // both.
        writeBytes(path(), "[S]\n" + line + "\n");
        const IniFile ini(path());
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("v"), QStringLiteral("dflt")), text);
        QCOMPARE(ini.readInteger(QStringLiteral("S"), QStringLiteral("v"), 7), integer);
        QCOMPARE(ini.readBool(QStringLiteral("S"), QStringLiteral("v"), true), boolean);
    }

    void readSectionValuesGivesKeysAndValuesInOrder()
    {
        // The value " , " comes back trimmed to ",", the comment line is skipped, and reading
        // stops at the next section header.
        writeBytes(path(), "[Quoting]\r\nFill2= , \r\nBox1=2\r\n;comment\r\n[Other]\r\nx=1\r\n");
        const IniFile ini(path());
        const QList<std::pair<QString, QString>> expected{{"Fill2", ","}, {"Box1", "2"}};
        // The section is asked for in lower case while the file spells it "Quoting".
        QCOMPARE(ini.readSectionValues(QStringLiteral("quoting")), expected);
    }

    void nonAsciiValuesSurvive_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("onDisk");
        // A value that fits Windows-1252 is written as single Windows-1252 bytes; the next row's
        // value does not fit and goes out as UTF-8.
        QTest::newRow("Windows-1252") << QStringLiteral("M\u00fcller \u20ac")
                                      << QByteArray("[A]\r\nk=M\xfcller \x80\r\n");
        QTest::newRow("beyond Windows-1252")
            << QStringLiteral("\u0141\u00f3d\u017a")
            << QByteArray("[A]\r\nk=") + QStringLiteral("\u0141\u00f3d\u017a").toUtf8() + "\r\n";
    }
    void nonAsciiValuesSurvive()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, onDisk);
        IniFile ini(path());
        QVERIFY(ini.writeString(QStringLiteral("A"), QStringLiteral("k"), value));
        QCOMPARE(bytesOf(path()), onDisk);
        // A fresh object must read either encoding back to the same string.
        QCOMPARE(IniFile(path()).readString(QStringLiteral("A"), QStringLiteral("k")), value);
    }

    // The settings file tells of the first failed write only, through whoever the program installed to tell it.
    void settingsThatCannotBeWrittenAreToldOnce()
    {
        // The new home folder changes the path SettingsFilePath gives, so the check below and the
        // reopened settings both use the scratch folder.
        qputenv("QUORVEL_HOME", dir_.filePath(QStringLiteral("home")).toUtf8());
        QVERIFY(QDir().mkpath(SettingsFilePath())); // a folder where the file belongs: no write can replace it
        QStringList told;
        // The handler appends each message to a local list it captures by reference.
        SetSettingsWriteFailureHandler([&told](const QString& message) { told << message; });
        // The reopen comes after the environment variable and the handler are set, so the settings
        // object picks up the new path.
        ReopenSettingsFile();
        SettingsFile().writeString(QStringLiteral("Default"), QStringLiteral("A"), QStringLiteral("1"));
        // The second failed write must not add a message; told.size() is 1 below.
        SettingsFile().writeString(QStringLiteral("Default"), QStringLiteral("B"), QStringLiteral("2"));
        // The handler is removed before any check, because the lambda refers to the local list,
        // and that list is gone once this function returns.
        SetSettingsWriteFailureHandler({});
        QCOMPARE(told.size(), 1);
        // The message must name the blocked path and contain "cannot be written"; QVERIFY2 prints
        // the message when it does not.
        QVERIFY2(told.first().contains(SettingsFilePath())
                     && told.first().contains(QStringLiteral("cannot be written")),
                 qPrintable(told.first()));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
