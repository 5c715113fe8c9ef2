// Tests of the office that quorvel-cli starts itself when none listens: beside a user's office, back to back, killed.
#include "office/Office.h"
#include "office/OfficeThread.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"
#include "store/Schema.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

const QString Soffice = QStringLiteral("/usr/lib/libreoffice/program/soffice");

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

bool listening(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(200);
}

// The processes whose command line accepts connections on the port: the offices serving it.
QList<pid_t> officesAt(int port)
{
    QList<pid_t> pids;
    const QByteArray accept = QStringLiteral("port=%1;urp;").arg(port).toLatin1();
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (pid.front().isDigit() && commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(accept))
            pids << pid_t(pid.toInt());
    }
    return pids;
}

template <typename Condition>
bool waitFor(Condition done, int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > milliseconds)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The test's own connection to the office at the port, which it never starts.
void connectTo(int port)
{
    OfficeAddress address;
    address.port = port;
    address.program = QStringLiteral("/nonexistent/soffice");
    ConnectOffice(address, OfficeStart::Headless);
}

// The number of Writer documents open in the office at the port and the text of the first.
QString documentsAt(int port)
{
    QString documents;
    const QString failure = RunInOffice([&] {
        connectTo(port);
        documents = QString::number(WriterDocumentCount());
        if (std::optional<WriterDocument> document = ActiveWriterDocument())
            for (const StyledRun& run : document->runs())
                documents += u' ' + run.text;
        DisconnectOffice();
    });
    return failure.isEmpty() ? documents : failure;
}

} // namespace

class CliStartedOfficeTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    int port_ = 0; // where the commands' settings look for an office, and start one

    QString path(const QString& name) const { return folder_.filePath(name); }

    // The environment of a user whose home is in the test's folder, and with it the office's profile.
    QProcessEnvironment userEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("user")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("user/.config")));
        return environment;
    }

    // The command as that user: an office it starts uses the profile of the user's.
    void startCli(QProcess& process, const QStringList& args)
    {
        QProcessEnvironment environment = userEnvironment();
        environment.insert(QStringLiteral("QUORVEL_HOME"), path(QStringLiteral("quorvel")));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUORVEL_CLI), args);
    }

    QString cli(const QStringList& args)
    {
        QProcess process;
        startCli(process, args);
        process.waitForFinished(120000);
        return process.exitCode() == 0 ? QString() : QString::fromUtf8(process.readAllStandardError()) + u'!';
    }

    void cite(const QString& document, const QStringList& keys)
    {
        QCOMPARE(cli(QStringList{QStringLiteral("cite-into"), path(document), path(QStringLiteral("refs.qvd"))} + keys),
                 QString());
    }

    // Kills whatever office is left at the command's address, so that a failing test leaves none behind.
    void killOffices()
    {
        for (pid_t pid : officesAt(port_))
            ::kill(pid, SIGKILL);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo(Soffice).isExecutable());
        qputenv("QUORVEL_HOME", path(QStringLiteral("quorvel")).toUtf8());
        ReopenSettingsFile();
        Table table;
        DataModule::createSchema(table);
        table.append();
        table.setText(Field::Kuerzel, QStringLiteral("Goedel1931"));
        table.setText(Field::Autor, QStringLiteral("Kurt G\u00f6del"));
        table.setText(Field::Jahr, QStringLiteral("1931"));
        table.post();
        SaveDatabase(table, path(QStringLiteral("refs.qvd")));
    }

    void init()
    {
        port_ = freePort();
        IniFile& settings = SettingsFile();
        settings.writeInteger(QStringLiteral("Office"), QStringLiteral("Port"), port_);
        settings.writeString(QStringLiteral("Office"), QStringLiteral("Program"), Soffice);
    }

    void cleanup() { killOffices(); }

    // The user's office runs with the same profile and a document open; the command's office hands over to it.
    void userOfficeStaysOpen()
    {
        const int userPort = freePort();
        QProcess userOffice;
        userOffice.setProcessEnvironment(userEnvironment());
        userOffice.setProgram(Soffice);
        userOffice.setArguments({QStringLiteral("--headless"), QStringLiteral("--invisible"),
                                 QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                                 QStringLiteral("--nodefault"),
                                 QStringLiteral("--accept=socket,host=127.0.0.1,port=%1;urp;").arg(userPort)});
        userOffice.setStandardOutputFile(QProcess::nullDevice());
        userOffice.setStandardErrorFile(QProcess::nullDevice());
        userOffice.setChildProcessModifier([] { ::setsid(); });
        userOffice.start();
        const auto endUserOffice = qScopeGuard([&] {
            for (pid_t pid : officesAt(userPort))
                ::kill(pid, SIGKILL);
            userOffice.waitForFinished(5000);
        });
        QVERIFY(waitFor([&] { return listening(userPort); }, 60000));
        QCOMPARE(RunInOffice([&] {
                     connectTo(userPort);
                     WriterDocument work = NewWriterDocument(OfficeStart::Headless);
                     work.typeText(QStringLiteral("Unsaved work"));
                     DisconnectOffice();
                 }),
                 QString());
        QCOMPARE(documentsAt(userPort), QStringLiteral("1 Unsaved work \n"));

        cite(QStringLiteral("cited.odt"), {QStringLiteral("Goedel1931")});
        QVERIFY(userOffice.state() == QProcess::Running);
        QCOMPARE(documentsAt(userPort), QStringLiteral("1 Unsaved work \n"));
    }

    // Each command ends the office it started before it returns, so that the next one does not reach it dying.
    void backToBackRuns()
    {
        for (int run = 0; run < 10; ++run) {
            cite(QStringLiteral("pairs.docx"), {QStringLiteral("Goedel1931")});
            QCOMPARE(cli({QStringLiteral("bibliography-into"), path(QStringLiteral("pairs.docx")),
                          path(QStringLiteral("refs.qvd"))}),
                     QString());
            QCOMPARE(officesAt(port_), QList<pid_t>());
        }
    }

    // A command killed while its office has the document open takes the office and the document's lock file along.
    void killedRunLeavesNoOffice()
    {
        cite(QStringLiteral("killed.odt"), {QStringLiteral("Goedel1931")});
        const QString lockFile = path(QStringLiteral(".~lock.killed.odt#"));
        QStringList keys;
        keys.fill(QStringLiteral("Goedel1931"), 500); // long enough to be killed while at work
        QProcess run;
        startCli(run, QStringList{QStringLiteral("cite-into"), path(QStringLiteral("killed.odt")),
                                  path(QStringLiteral("refs.qvd"))}
                          + keys);
        QVERIFY(run.waitForStarted());
        QVERIFY(waitFor([&] { return QFileInfo::exists(lockFile); }, 60000));
        QCOMPARE(run.state(), QProcess::Running);
        ::kill(pid_t(run.processId()), SIGKILL);
        run.waitForFinished(5000);
        QVERIFY(waitFor([&] { return officesAt(port_).isEmpty(); }, 10000));
        QVERIFY(waitFor([&] { return !QFileInfo::exists(lockFile); }, 2000));
    }
};

QTEST_GUILESS_MAIN(CliStartedOfficeTest)
#include "tst_cli_startedoffice.moc"
