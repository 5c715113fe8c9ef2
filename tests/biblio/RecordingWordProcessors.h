// A word-processor link for tests of the windows: it records the keys of the records cited and the tables sent to Word.
#pragma once

#include "biblio/WordProcessorLink.h"
#include "store/Schema.h"
#include "store/Table.h"

#include <QStringList>

struct RecordingWordProcessors : WordProcessors {
    QStringList cited; // "Word KEY" or "Writer KEY"
    QList<QStringList> tableRows;
    QString tablePath;
    QString tableFailure; // what TableToWord answers

    RecordingWordProcessors() { SetWordProcessorLink(this); }
    ~RecordingWordProcessors() override { SetWordProcessorLink(nullptr); }

    void CiteIntoWord(const Table& table) override { cited << "Word " + table.text(Field::Kuerzel); }
    void CiteIntoOpenOffice(const Table& table) override { cited << "Writer " + table.text(Field::Kuerzel); }
    QString WordBibliography(const Table&, const BibStyle&, int, bool) override { return {}; }
    QString OpenOfficeBibliography(const Table&, const BibStyle&, int, bool) override { return {}; }
    QString TableToWord(const QList<QStringList>& rows, const QString& path) override
    {
        tableRows = rows;
        tablePath = path;
        return tableFailure;
    }
};
