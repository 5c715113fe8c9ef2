// The HTML and RTF bibliography files: every visible record of the table in its current order, after the style.
#pragma once

#include "biblio/BibStyle.h"
#include "platform/Progress.h"
#include "store/Table.h"

struct BibliographyRequest {
    QString path;
    int positions = 0;       // the length of the order list
    bool firstNames = false; // authors with first names
};

// Write the file; the error text is empty when the whole file was written, otherwise no file is left behind.
// The status is told message 45 before the records; the progress counts the records.
QString WriteHtmlBibliography(const Table& table, const BibStyle& style, const BibliographyRequest& request,
                              const Progress& progress = {});
QString WriteRtfBibliography(const Table& table, const BibStyle& style, const BibliographyRequest& request,
                             const Progress& progress = {});
