// Reading a date as a spreadsheet of the user's locale writes it.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// ISO (yyyy-MM-dd), the locale's short form with a two- or four-digit year, or its long form; invalid for anything
// else. A two-digit year falls within 50 years before and 49 years after today.
QDate ReadLocaleDate(const QString& text, const QLocale& locale = QLocale(), QDate today = QDate::currentDate());
