// What a click on the record's URL opens, and opening it.
#pragma once

#include "store/Table.h"

#include <QString>

struct UrlPlan {
    QString target;        // what to open; empty when nothing can open the value
    bool prefixed = false; // the value was a bare "www" address and is stored with "http://" before it
};

// An existing file or folder opens as it is; otherwise a web address ("http://", "https://") opens as it is,
// a value with "www" gets "http://" before it, and anything else has no program to open it.
UrlPlan PlanUrlOpening(const QString& value, bool existsLocally);

// Opens the current record's URL (storing the prefixed form where the plan says so);
// returns the error text to show, empty when it opened or the field is empty.
QString OpenUrlField(Table& table);
