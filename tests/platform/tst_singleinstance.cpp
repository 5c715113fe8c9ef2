// Tests of the single instance: one per data folder, and a later start's command line reaching the first.
#include "platform/SingleInstance.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void onePerDataFolder()
    {
        QTemporaryDir one, other;
        const SingleInstance first(one.path());
        QVERIFY(first.isFirst());
        QVERIFY(!SingleInstance(one.path()).isFirst());
        QVERIFY(SingleInstance(other.path()).isFirst());
    }

    // The later start waits for the first one's answer, which comes from the first one's event loop.
    void laterStartHandsItsFileToTheFirst()
    {
        QTemporaryDir folder;
        const SingleInstance first(folder.path());
        QFile file(folder.filePath(QStringLiteral("refs.qvd")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QSignalSpy received(&first, &SingleInstance::argumentsReceived);
        bool handedOver = false;
        QThread* later = QThread::create([&] {
            const SingleInstance second(folder.path());
            handedOver = !second.isFirst() && second.handOver({file.fileName()});
        });
        later->start();
        QVERIFY(received.wait(5000));
        QVERIFY(later->wait(5000));
        delete later;
        QVERIFY(handedOver);
        QCOMPARE(received.first().first().toStringList(), QStringList{QFileInfo(file).absoluteFilePath()});
    }

    void laterStartWithoutAnAnsweringFirstSaysSo()
    {
        QTemporaryDir folder;
        const SingleInstance first(folder.path());
        const SingleInstance second(folder.path());
        QVERIFY(!second.isFirst());
        // The first instance's event loop is not running here, so it never answers.
        QVERIFY(!second.handOver({}));
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
