// Tests of the sounds: the PlaySounds setting decides, and the five wave resources are built in.
#include "platform/IniFile.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "platform/Sounds.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each test starts with the settings file deleted and reopened, so PlaySounds holds its default
// unless the test writes it.
class SoundsTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;

private slots:
    // QUORVEL_HOME is set once to the temporary folder, and init deletes Quorvel/quorvel.ini under
    // it before every test.
    void initTestCase() { qputenv("QUORVEL_HOME", home.path().toUtf8()); }

    void init()
    {
        QFile::remove(home.filePath(QStringLiteral("Quorvel/quorvel.ini")));
        // The file is reopened after the delete so that no value from an earlier test is read.
        ReopenSettingsFile();
    }

    void playsByDefault()
    {
        // ScriptedServices records the sounds that are asked for, and soundsPlayed returns their
        // names in order.
        ScriptedServices scripted;
        PlaySoundResource(QStringLiteral("START"));
        QCOMPARE(scripted.soundsPlayed(), QStringList{QStringLiteral("START")});
    }

    void settingIsReadAtEverySound()
    {
        ScriptedServices scripted;
        // PlaySounds is false for CLICK and true for KLOPF, so only KLOPF is recorded. That shows
        // the setting is read at each sound, not once.
        SettingsFile().writeBool(QStringLiteral("Default"), QStringLiteral("PlaySounds"), false);
        PlaySoundResource(QStringLiteral("CLICK"));
        SettingsFile().writeBool(QStringLiteral("Default"), QStringLiteral("PlaySounds"), true);
        PlaySoundResource(QStringLiteral("KLOPF"));
        QCOMPARE(scripted.soundsPlayed(), QStringList{QStringLiteral("KLOPF")});
    }

    void waveResourcesAreBuiltIn_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"START", "CLICK", "OPEN", "KLOPF", "CLOSE"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void waveResourcesAreBuiltIn()
    {
        QFETCH(QString, name);
        QFile wave(QStringLiteral(":/sounds/%1.wav").arg(name));
        QVERIFY(wave.open(QIODevice::ReadOnly));
        // The first 12 bytes are "RIFF", a four-byte size, then "WAVE", so the form type sits at
        // offset 8.
        const QByteArray header = wave.read(12);
        QVERIFY(header.startsWith("RIFF"));
        QCOMPARE(header.mid(8, 4), QByteArray("WAVE"));
    }
};

QTEST_MAIN(SoundsTest)
#include "tst_sounds.moc"
