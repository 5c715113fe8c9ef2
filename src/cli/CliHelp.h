// What quorvel-cli says about itself: the list of commands, one command's help, the usage of wrong use, the version.
#pragma once

#include <QString>
#include <QStringList>

// Every command's name, in the order the help lists them.
QStringList CliCommandNames();
// "usage: ..." and one line per command with its arguments and what it does.
QString CliHelp();
// The command's arguments, what it does and its options; empty for a name that is no command.
QString CliCommandHelp(const QString& command);
// What wrong use of the command prints before exiting with 1: its arguments, or the list of commands when the
// command is unknown.
QString CliUsage(const QString& command);
// "quorvel-cli VERSION".
QString CliVersion();
