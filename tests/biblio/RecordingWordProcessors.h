// A word-processor link for tests of the windows: it records the keys of the records cited and the tables sent to Word,
// and answers with the notices it is given.
#pragma once

#include "biblio/WordProcessorLink.h"
#include "store/Schema.h"
#include "store/Table.h"

#include <QStringList>

struct RecordingWordProcessors : WordProcessors {
    QStringList cited; // "Word KEY" or "Writer KEY"
    QList<QStringList> tableRows;
    QString tablePath;
    QString tableFailure;              // what TableToWord answers
    QList<Notice> citeNotices;         // what a citation answers
    QList<Notice> bibliographyNotices; // what a bibliography answers

    RecordingWordProcessors() { SetWordProcessorLink(this); }
    ~RecordingWordProcessors() override { SetWordProcessorLink(nullptr); }

    QList<Notice> CiteIntoWord(const Table& table) override
    {
        cited << "Word " + table.text(Field::Kuerzel);
        return citeNotices;
    }
    QList<Notice> CiteIntoOpenOffice(const Table& table) override
    {
        cited << "Writer " + table.text(Field::Kuerzel);
        return citeNotices;
    }
    QList<Notice> WordBibliography(const Table&, const BibStyle&, int, bool) override { return bibliographyNotices; }
    QList<Notice> OpenOfficeBibliography(const Table&, const BibStyle&, int, bool) override
    {
        return bibliographyNotices;
    }
    QString TableToWord(const QList<QStringList>& rows, const QString& path) override
    {
        tableRows = rows;
        tablePath = path;
        return tableFailure;
    }
};
