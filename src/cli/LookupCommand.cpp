// quorvel-cli lookup.
#include "cli/LookupCommand.h"

#include "lookup/CatalogueClient.h"
#include "lookup/CatalogueLookup.h"
#include "lookup/LookupReport.h"
#include "lookup/Numbers.h"
#include "platform/RichText.h"
#include "platform/Settings.h"

#include <QEventLoop>

// locate moves the table's cursor onto the record; the numbers below, the lookup and the printed
// values all read the table at that cursor.
QString LookUpRecord(Table& table, const QString& key, int languageOffset, const QString& dataFolder, QTextStream& out)
{
    if (!table.locate(Field::Kuerzel, key))
        return QStringLiteral("no record with the key %1").arg(key);
    // The EAN wins whenever its cleaned text is non-empty; the ISBN is consulted only when it is
    // not. With an empty EAN and ISBN "3-16-148410-0", kind is Isbn and number is the cleaned
    // ISBN.
    const QString ean = CleanNumber(table.text(Field::EAN));
    const QString isbn = CleanNumber(table.text(Field::ISBN));
    const NumberKind kind = ean.isEmpty() ? NumberKind::Isbn : NumberKind::Ean;
    const QString number = ean.isEmpty() ? isbn : ean;
    if (number.isEmpty())
        return QStringLiteral("%1: the record has neither an EAN nor an ISBN").arg(key);
    // Validity is checked before any client is built, so an invalid number never reaches a
    // catalogue.
    if (kind == NumberKind::Ean ? !IsValidEan(number) : !IsValidIsbn(number))
        return QStringLiteral("%1: %2 is not a valid %3").arg(key, number, kind == NumberKind::Ean ? "EAN" : "ISBN");
    CatalogueClient client;
    CatalogueLookup lookup(client, LookupEndpoints::Read(SettingsFile()), table);
    LookupResult result;
    QEventLoop loop; // the command's only wait: it has nothing else to do until the lookup ends
    QObject::connect(&lookup, &CatalogueLookup::finished, &loop, [&](const LookupResult& ended) {
        result = ended;
        loop.quit();
    });
    lookup.start(kind, number, languageOffset, dataFolder);
    loop.exec();
    // With failures "a" and "b" for key K, the result is "K: a" and "K: b" on two lines. With no
    // failure lines, no catalogue was asked at all.
    if (!result.found()) {
        const QStringList failures = FailureLines(result);
        return failures.isEmpty() ? QStringLiteral("%1: no catalogue is asked for %2").arg(key, number)
                                  : key + QStringLiteral(": ") + failures.join(u'\n' + key + QStringLiteral(": "));
    }
    out << QStringLiteral("found in %1").arg(result.provider) << Qt::endl;
    // Values are read back from the table after the lookup, converted from RTF to plain text, with
    // newlines turned into spaces so each field stays on one line.
    for (int field : result.changed)
        out << table.fields()[field].name << ": " << RtfToPlainText(table.text(field)).replace(u'\n', u' ') << Qt::endl;
    if (result.cover == CoverSaving::Saved)
        out << "cover: " << CoverFilePath(dataFolder, result.coverNumber) << Qt::endl;
    // A cover failure is reported through the last of the failure lines.
    if (result.coverFailure)
        out << "cover: " << FailureLines(result).constLast() << Qt::endl;
    if (result.cover == CoverSaving::NotWritten)
        out << "cover: cannot write " << CoverFilePath(dataFolder, result.coverNumber) << Qt::endl;
    return {};
}
