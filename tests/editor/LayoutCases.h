// The expected field panel of every entry type, written as the rows read: "Field", "Field n" (narrow),
// "A|B" (two columns), "Field=id" (label text id); the month row's number or -1; EAN/ISBN/ISSN states.
#pragma once

#include "store/Schema.h"

#include <QRect>
#include <QStringList>
#include <QTest>

// One label or edit as the panel should build it. Labels carry field -1 and a text id; edits carry
// a field number and text id 0.
struct ExpectedControl {
    QString name;
    int field; // -1 for labels
    int textId;
    QRect geometry;
};

// Declares the data columns in the same order in which AddLayoutRows streams its values; the two
// must stay in step.
inline void AddLayoutColumns()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("monthRow");
    QTest::addColumn<QString>("lookups");
    QTest::addColumn<bool>("large");
}

inline void AddLayoutRows()
{
    struct Case {
        const char* typ;
        const char* rows;
        int monthRow;
        const char* lookups;
    };
    // In each positive case monthRow equals the number of rows, so the month sits just below the
    // last field row; -1 means no month row. The last three types expect an empty panel.
    static const Case cases[] = {
        {"article", "Autor;Titel;Zeitschrift;Seiten n;Volumen n;Nummer n", 6, "off/off/on"},
        {"periodical", "Autor;Titel;Zeitschrift;Seiten n;Volumen n;Nummer n", 6, "off/off/on"},
        {"book", "Autor;Titel;Herausgeber;Verlag;Ort;Auflage n;Seiten n;Volumen n;Serie n", 9, "on/on/off"},
        {"inbook", "Autor;Titel;Herausgeber;Verlag;Ort;Kapitel;Auflage|Volumen;Serie|Art;Seiten n", 9, "on/on/off"},
        {"incollection",
         "Autor;Titel;Buchtitel;Herausgeber;Verlag;Ort;Volumen|Nummer;Serie|Art;Kapitel|Auflage;Seiten n", 10,
         "on/on/off"},
        {"unpublished", "Autor;Titel", 2, "off/off/off"},
        {"www", "Autor;Titel", 2, "off/off/off"},
        {"phdthesis", "Autor;Titel;Hochschule;Ort;Art n", 5, "off/off/off"},
        {"mastersthesis", "Autor;Titel;Hochschule;Ort;Art n", 5, "off/off/off"},
        {"proceedings", "Herausgeber;Titel;Organisation;Verlag;Ort;Nummer n;Serie n", 7, "off/off/on"},
        {"inproceedings", "Autor;Titel;Herausgeber;Buchtitel;Organisation;Verlag;Ort;Seiten|Nummer;Serie n", 9,
         "off/off/on"},
        {"techreport", "Autor;Titel;Institution;Ort;Nummer n;Art n", 6, "off/off/on"},
        {"booklet", "Autor;Titel;ArtVeroeff;Ort", 4, "on/off/off"},
        {"misc", "Autor;Titel;ArtVeroeff", 3, "off/off/off"},
        {"commented", "Autor;Titel;Herausgeber;Verlag;Ort;Hochschule;Auflage|Volumen;Serie n", 8, "off/off/on"},
        {"manual", "Autor;Titel;Ort;Organisation;Auflage", 5, "off/off/on"},
        {"audio", "Herausgeber=947;Titel=970;Autor=946;Ort;Verlag=969", -1, "edit/off/off"},
        {"video", "Herausgeber=948;Titel;Autor=949;Ort;Verlag=968", -1, "edit/off/off"},
        {"data", "Herausgeber=971;Titel;Autor;Verlag=972", -1, "edit/off/off"},
        {"", "", -1, "off/off/off"},
        {"Article", "", -1, "off/off/off"},
        {"thesis", "", -1, "off/off/off"},
    };
    // Every case is added twice, normal first and then large, with rows named by type (or
    // "(empty)") plus the size, for example "book large".
    for (bool large : {false, true})
        for (const Case& c : cases)
            QTest::addRow("%s %s", *c.typ ? c.typ : "(empty)", large ? "large" : "normal")
                << QString::fromLatin1(c.typ) << QString::fromLatin1(c.rows) << c.monthRow
                << QString::fromLatin1(c.lookups) << large;
}

// A linear search of the standard field table by name, where the position is the field number. A
// name not found gives -1, so its label id becomes FieldTitleBase - 1.
inline int StandardFieldNumber(const QString& name)
{
    for (int n = 0; n < StandardFieldCount; ++n)
        if (name == QLatin1String(StandardFields[n].name))
            return n;
    return -1;
}

// The controls the rows describe, by the panel's geometry rules, labels and edits of field k in turn.
// wider: pixels the labels take from the edits for a long caption.
inline QList<ExpectedControl> ExpectedPanel(const QString& rows, int monthRow, bool large, int wider = 0)
{
    // The row height and the widths depend on screen size. wider moves the edit column right and
    // narrows the edits by the same amount. Normal with wider 0: a full edit is 480 wide at x 90,
    // and a narrow or half edit is 120.
    const int rh = large ? 22 : 20, ew = (large ? 550 : 480) - wider, lw = 85 + wider, x0 = 90 + wider;
    QList<ExpectedControl> expected;
    int k = 0;
    // Emits the label and then the edit for the current k, so the names pair as Lab k and Ed k. An
    // "=id" suffix replaces the default label text FieldTitleBase + field.
    const auto add = [&](const QString& item, int labelX, int editX, int width, int top) {
        const QStringList parts = item.split(QLatin1Char('='));
        const int field = StandardFieldNumber(parts[0]);
        const int label = parts.size() > 1 ? parts[1].toInt() : FieldTitleBase + field;
        expected << ExpectedControl{QStringLiteral("Lab%1").arg(k), -1, label, QRect(labelX, top, lw, rh)};
        expected << ExpectedControl{QStringLiteral("Ed%1").arg(k), field, 0, QRect(editX, top, width, rh)};
        ++k;
    };
    // SkipEmptyParts makes an empty rows string produce no field controls at all.
    const QStringList rowList = rows.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int r = 0; r < rowList.size(); ++r) {
        // Row r sits at 5 + r * rh; for example, row 3 of a normal panel is at 65.
        const int top = 5 + r * rh;
        const QString row = rowList[r];
        // The second pair's label starts 20 pixels after the first edit ends. Normal: label at 90
        // + 120 + 20 = 230, edit at 230 + 85 = 315, both edits 120 wide.
        if (row.contains(QLatin1Char('|'))) {
            const QStringList pair = row.split(QLatin1Char('|'));
            add(pair[0], 5, x0, ew / 4, top);
            add(pair[1], x0 + ew / 4 + 20, x0 + ew / 4 + lw + 20, ew / 4, top);
        } else if (row.endsWith(QLatin1String(" n"))) {
            add(row.chopped(2), 5, x0, ew / 4, top);
        } else {
            add(row, 5, x0, ew, top);
        }
    }
    // The combo is named by the month row, not by k. Its label takes the next k after all the
    // rows' controls and sits at the left like every other label.
    if (monthRow >= 0) {
        expected << ExpectedControl{QStringLiteral("Comb%1").arg(monthRow), 12, 0,
                                    QRect(x0, 5 + monthRow * rh, 70, rh)};
        expected << ExpectedControl{QStringLiteral("Lab%1").arg(k), -1, 913, QRect(5, 5 + monthRow * rh, lw, rh)};
    }
    return expected;
}
