// Tests of the field panel's layout table: rows, names, labels, geometry and lookup states of every entry type.
#include "LayoutCases.h"

#include "editor/FieldLayout.h"

// Checks the FieldLayout tables directly, without building any widget. For each row of the shared
// layout cases, PanelLayout for the entry type and screen metrics must give the expected controls
// in the same order, each with the same name, bound field, caption id and geometry. LookupStatesOf
// must give the expected EAN/ISBN/ISSN states for that row. A second test fixes the order of
// EntryTypes as the selector lists them, and checks a few of their captions.
class FieldLayoutTest : public QObject {
    Q_OBJECT

    static QString StateText(LookupState state)
    {
        // Any state other than On and EditOnly reads as off, so the expected strings use only on,
        // edit and off.
        return state == LookupState::On         ? QStringLiteral("on")
               : state == LookupState::EditOnly ? QStringLiteral("edit")
                                                : QStringLiteral("off");
    }

private slots:
    void layoutOfEveryEntryType_data()
    {
        AddLayoutColumns();
        AddLayoutRows();
    }

    void layoutOfEveryEntryType()
    {
        QFETCH(QString, typ);
        QFETCH(QString, rows);
        QFETCH(int, monthRow);
        QFETCH(QString, lookups);
        QFETCH(bool, large);
        const int type = EntryTypeIndex(typ);
        const QList<PanelControl> actual = PanelLayout(type, LayoutMetricsFor(large));
        const QList<ExpectedControl> expected = ExpectedPanel(rows, monthRow, large);
        QCOMPARE(actual.size(), expected.size());
        for (int i = 0; i < actual.size(); ++i) {
            QCOMPARE(actual[i].name, expected[i].name);
            QCOMPARE(actual[i].field, expected[i].field);
            QCOMPARE(actual[i].textId, expected[i].textId);
            QCOMPARE(actual[i].geometry, expected[i].geometry);
        }
        const LookupStates states = LookupStatesOf(type);
        // For example, states On, EditOnly and Off join to "on/edit/off", the form the lookups
        // column uses.
        QCOMPARE(StateText(states.ean) + '/' + StateText(states.isbn) + '/' + StateText(states.issn), lookups);
    }

    void entryTypesInSelectorOrder()
    {
        QStringList values;
        for (const EntryType& type : EntryTypes)
            values << QString::fromLatin1(type.value);
        QCOMPARE(values.join(' '),
                 QStringLiteral("article book inbook incollection unpublished phdthesis mastersthesis "
                                "proceedings inproceedings techreport booklet misc commented manual "
                                "periodical www audio video data"));
        QCOMPARE(EntryTypes[5].captionId, 955);
        QCOMPARE(QString::fromLatin1(EntryTypes[18].caption), QStringLiteral("Daten"));
        QVERIFY(EntryTypes[18].captionId != 0); // the German design caption is not shown in other languages
    }
};

QTEST_MAIN(FieldLayoutTest)
#include "tst_fieldlayout.moc"
