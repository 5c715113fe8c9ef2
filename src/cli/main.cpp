// The entry point of quorvel-cli, Quorvel's command-line tool for batch use and scripts.
#include "cli/CliCommands.h"
#include "cli/ConsoleOutput.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    // Past a file size limit the write then fails and is reported, instead of the signal ending the process unheard.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    ConsoleOutput standardOutput(stdout);
    ConsoleOutput standardError(stderr);
    QTextStream out(&standardOutput);
    QTextStream err(&standardError);
    return RunCli(app.arguments().mid(1), out, err);
}
