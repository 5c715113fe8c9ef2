// Where the office listens for UNO connections and the program that starts one: section "Office" of the settings.
#pragma once

#include <QString>

struct OfficeAddress {
    QString host = QStringLiteral("127.0.0.1");
    int port = 2002;
    QString program; // the office started when none listens; empty: soffice from the PATH or LibreOffice's folder

    // The UNO connection description, "socket,host=...,port=...".
    QString connection() const;
    // The program to start; empty when no office is installed.
    QString programPath() const;
};

// Keys "Host", "Port" and "Program", read anew at every call.
OfficeAddress ReadOfficeAddress();
