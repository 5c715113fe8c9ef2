// The PostgreSQL server that tests/pg/pg_server.sh started for the tests: its address, and a new empty database
// for each case.
#pragma once

#include "store/PgConnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QUrl>
#include <optional>

struct PgTestServer {
    QString address; // of the server's database postgres, as the superuser quorvel
    QString password;

    // The server of QUORVEL_PG_STATE; none when it was not started (no server programs installed). Puts its
    // password into PGPASSWORD, where libpq and the programs the test runs find it.
    static std::optional<PgTestServer> find()
    {
        const QString state = qEnvironmentVariable("QUORVEL_PG_STATE");
        QFile address(state + QStringLiteral("/address"));
        QFile password(state + QStringLiteral("/password"));
        if (state.isEmpty() || !address.open(QIODevice::ReadOnly) || !password.open(QIODevice::ReadOnly))
            return std::nullopt;
        PgTestServer server{QString::fromUtf8(address.readAll()).trimmed(),
                            QString::fromUtf8(password.readAll()).trimmed()};
        qputenv("PGPASSWORD", server.password.toUtf8());
        return server;
    }

    // The address of a new, empty database named after the test program and the case's name.
    QString freshDatabase(const QString& name) const
    {
        const QString database = QStringLiteral("%1_%2")
                                     .arg(QCoreApplication::applicationName(), name)
                                     .toLower()
                                     .replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
        PgConnection server(address);
        server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database).toUtf8().constData());
        server.exec(QStringLiteral("CREATE DATABASE %1").arg(database).toUtf8().constData());
        return databaseAddress(database);
    }

    QString databaseAddress(const QString& database) const
    {
        QUrl url(address);
        url.setPath(u'/' + database);
        return url.toString();
    }

    // The same address for another user.
    QString asUser(const QString& databaseAddress, const QString& user) const
    {
        QUrl url(databaseAddress);
        url.setUserName(user);
        return url.toString();
    }
};
