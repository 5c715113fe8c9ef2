// Tests of whole-file replacement: a write that fails part-way (here a file-size limit) leaves the old file as it was.
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

class FileReplaceTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Replaces the file in a child process that may not make any file larger than limit bytes, as a full disk would;
    // true when the replacement reported success.
    static bool replaceUnderLimit(const QString& path, const QByteArray& bytes, rlim_t limit)
    {
        const pid_t child = fork();
        if (child == 0) {
            const rlimit size{limit, limit};
            setrlimit(RLIMIT_FSIZE, &size);
            std::signal(SIGXFSZ, SIG_IGN);
            _exit(ReplaceFileContents(path, bytes) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private slots:
    void aFailedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("newSize");
        QTest::addColumn<bool>("fits");
        QTest::newRow("kept in the write buffer") << 4000 << false;
        QTest::newRow("written past the buffer") << 100000 << false;
        QTest::newRow("within the limit") << 900 << true;
    }
    void aFailedWriteKeepsTheOldFile()
    {
        QFETCH(int, newSize);
        QFETCH(bool, fits);
        const QString path = folder.filePath(QStringLiteral("data.bin"));
        const QByteArray old(1000, 'o');
        QVERIFY(ReplaceFileContents(path, old));
        const QByteArray replacement(newSize, 'n');

        QCOMPARE(replaceUnderLimit(path, replacement, rlim_t(old.size())), fits);
        QCOMPARE(contents(path), fits ? replacement : old);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.bin")});
    }

    void aMissingFolderIsAFailure()
    {
        QString error;
        QVERIFY(!ReplaceFileContents(folder.filePath(QStringLiteral("no/such/folder/file")), "x", &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(FileReplaceTest)
#include "tst_filereplace.moc"
