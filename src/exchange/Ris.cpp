// The RIS reader and writer.
#include "exchange/Ris.h"

#include "platform/FileReplace.h"
#include "store/DataModule.h"

#include <QRegularExpression>

namespace {
struct TypeCode {
    const char* code;
    const char* entryType;
};
// Searched in order both ways: the first code of an entry type is written, the first type of a code read.
constexpr TypeCode TypeCodes[] = {
    {"JOUR", "article"},
    {"BOOK", "book"},
    {"CHAP", "incollection"},
    {"CONF", "inproceedings"},
    {"THES", "phdthesis"},
    {"RPRT", "techreport"},
    {"UNPB", "unpublished"},
    {"PAMP", "booklet"},
    {"GEN", "misc"},
    {"JFULL", "article"},
    {"MGZN", "article"},
    {"NEWS", "article"},
    {"EJOUR", "article"},
    {"INPR", "article"},
    {"ABST", "article"},
    {"EBOOK", "book"},
    {"EDBOOK", "book"},
    {"ECHAP", "incollection"},
    {"CPAPER", "inproceedings"},
    {"MANSCPT", "unpublished"},
    {"ELEC", "misc"},
    {"WEB", "misc"},
    {"DATA", "misc"},
    {"CHAP", "inbook"},
    {"CONF", "conference"},
    {"CONF", "proceedings"},
    {"THES", "mastersthesis"},
    {"BOOK", "manual"},
    {"ELEC", "online"},
    {"ELEC", "electronic"},
    {"ELEC", "www"},
};

// A tag is a capital letter then a letter or digit, one or two blanks and a hyphen; the value
// after " " is optional, so "ER  -" matches with an empty second capture. "TY  - JOUR" captures
// "TY" and "JOUR".
const QRegularExpression TagLine(QStringLiteral("^([A-Z][A-Z0-9]) {1,2}-(?: (.*))?$"));
// Four digits then a hyphen and a digit, as in "2019-05-14", make the date split on '-' instead of
// '/'.
const QRegularExpression IsoDate(QStringLiteral("^\\d{4}-\\d"));
// Captures the last four-digit run followed only by non-digits, so "2019" gives 2019 and "c2019a"
// also gives 2019.
const QRegularExpression LastFourDigits(QStringLiteral("(\\d{4})\\D*$"));

using Tagged = QList<std::pair<QString, QString>>;

// Only the exact lower-case "article" counts; EntryTypeOfRisCode yields lower-case names. This
// choice decides JOURNAL against BOOKTITLE, and ISSN against ISBN when the length gives no answer.
bool articleLike(const QString& entryType)
{
    return entryType == u"article";
}

// An ISSN has eight characters; ten or thirteen make an ISBN; otherwise the entry type decides.
QString standardNumberField(const QString& number, const QString& entryType)
{
    QString bare = number;
    // Everything but digits and X is dropped before counting. "0028-0836" leaves "00280836", eight
    // characters, so ISSN; "978-3-16-148410-0" leaves thirteen, so ISBN.
    bare.remove(QRegularExpression(QStringLiteral("[^0-9Xx]")));
    if (bare.size() == 8)
        return QStringLiteral("ISSN");
    if (bare.size() == 10 || bare.size() == 13)
        return QStringLiteral("ISBN");
    return articleLike(entryType) ? QStringLiteral("ISSN") : QStringLiteral("ISBN");
}

// PB lands in SCHOOL for any type ending in "thesis" (phdthesis, mastersthesis), in INSTITUTION
// for techreport, else in PUBLISHER; the writer sends all of these back out as PB.
QString publisherField(const QString& entryType)
{
    if (entryType.endsWith(u"thesis"))
        return QStringLiteral("SCHOOL");
    if (entryType == u"techreport")
        return QStringLiteral("INSTITUTION");
    return QStringLiteral("PUBLISHER");
}

// The first pair is always the TY line, because ReadRisText only opens a record with TY.
// Multi-line tags (authors, editors, keywords, pages) are gathered first and set once after the
// loop.
ForeignRecord recordOf(const Tagged& tagged)
{
    ForeignRecord record;
    record.entryType = EntryTypeOfRisCode(tagged.first().second);
    // This is a reference to record.entryType, so it follows the reassignments made after the
    // loop.
    const QString& type = record.entryType;
    QStringList authors, editors, keywords;
    QString firstPage, lastPage;
    for (const auto& [tag, value] : tagged.mid(1)) {
        // A tag with no value neither sets a field nor lands in unknown.
        if (value.isEmpty())
            continue;
        // Passes the RIS tag along with the value, so each field is set together with the tag it
        // was read from.
        const auto set = [&](const char* name) { record.set(QString::fromLatin1(name), value, tag); };
        // For ID, the first one wins. Tags not listed here keep their tag and value in unknown. SP
        // and EP are only held here, until the pages are joined below.
        if (tag == u"AU" || tag == u"A1")
            authors << value;
        else if (tag == u"ED" || tag == u"A2")
            editors << value;
        else if (tag == u"KW")
            keywords << value;
        else if (tag == u"TI" || tag == u"T1" || tag == u"CT")
            set("TITLE");
        else if (tag == u"T2" || tag == u"JO" || tag == u"JF" || tag == u"JA" || tag == u"J2" || tag == u"BT")
            set(articleLike(type) ? "JOURNAL" : "BOOKTITLE");
        else if (tag == u"T3")
            set("SERIES");
        else if (tag == u"PY" || tag == u"Y1" || tag == u"DA") {
            // "YYYY/MM/DD/other" or "YYYY-MM-DD": the year is the last four digits of the first part, after any
            // sorting prefix.
            const QStringList parts = value.split(IsoDate.match(value).hasMatch() ? u'-' : u'/');
            // "2019/05/14/" splits into "2019", "05", "14" and an empty part, so the year is 2019
            // and "05" is the month part. A first part without four digits puts the tag in ignored
            // and skips the month as well.
            const QRegularExpressionMatch year = LastFourDigits.match(parts.first());
            if (!year.hasMatch()) {
                record.ignored << tag;
                continue;
            }
            record.set(QStringLiteral("YEAR"), year.captured(1), tag);
            // parts.value(1) is empty when there is no second part; MONTH is set only when
            // MonthName yields a name.
            if (const QString month = MonthName(MonthNumber(parts.value(1))); !month.isEmpty())
                record.set(QStringLiteral("MONTH"), month, tag);
        } else if (tag == u"VL")
            set("VOLUME");
        else if (tag == u"IS" || tag == u"CP")
            set("NUMBER");
        else if (tag == u"SP")
            firstPage = value;
        else if (tag == u"EP")
            lastPage = value;
        else if (tag == u"PB")
            record.set(publisherField(type), value, tag);
        else if (tag == u"CY" || tag == u"PP")
            set("ADDRESS");
        else if (tag == u"SN")
            record.set(standardNumberField(value, type), value, tag);
        else if (tag == u"DO")
            set("DOI");
        else if (tag == u"UR")
            set("URL");
        else if (tag == u"AB" || tag == u"N2")
            set("ABSTRACT");
        else if (tag == u"N1")
            set("NOTE");
        else if (tag == u"LA")
            set("LANGUAGE");
        else if (tag == u"ET")
            set("EDITION");
        else if (tag == u"M3")
            set("TYPE");
        else if (tag == u"ID")
            record.key = record.key.isEmpty() ? value : record.key;
        else
            record.unknown.append({tag, value});
    }
    // A chapter known only by the title of its book is a part of that book, cited by the book's title.
    if (type == u"incollection" && record.value(QStringLiteral("TITLE")).isEmpty()) {
        // The value stays in its place in the field list; only its name changes.
        for (auto& [name, text] : record.fields)
            if (name == u"BOOKTITLE")
                name = QStringLiteral("TITLE");
        record.entryType = QStringLiteral("inbook");
    }
    // THES reads as phdthesis, the first match in the table, so a master's thesis is recognised
    // only by the word "master" in its M3 type.
    if (type == u"phdthesis" && record.value(QStringLiteral("TYPE")).contains(u"master", Qt::CaseInsensitive))
        record.entryType = QStringLiteral("mastersthesis");
    // The fields are joined from several lines, so no single tag is passed along with them.
    record.set(QStringLiteral("AUTHOR"), authors.join(QStringLiteral(" and ")), {});
    record.set(QStringLiteral("EDITOR"), editors.join(QStringLiteral(" and ")), {});
    record.set(QStringLiteral("KEYWORDS"), keywords.join(QStringLiteral(", ")), {});
    // SP "12" and EP "19" give "12--19". When only one of them is present, that one stands alone;
    // when both are missing, the value is empty.
    record.set(QStringLiteral("PAGES"),
               firstPage.isEmpty() || lastPage.isEmpty() ? firstPage + lastPage
                                                         : firstPage + QStringLiteral("--") + lastPage,
               {});
    return record;
}

// Empty values write no line. Line breaks become spaces so that a value stays on its one tagged
// line. The two blanks before the hyphen fit TagLine.
void writeTag(QString& text, const char* tag, const QString& value)
{
    if (value.isEmpty())
        return;
    text += QLatin1String(tag) + QStringLiteral("  - ") + QString(value).replace(u'\r', u' ').replace(u'\n', u' ')
            + QStringLiteral("\r\n");
}

// Fields are keyed by their BibTeX names, and DUMMY holds the entry type. TY goes first and ER
// last, because the reader opens a record only at TY.
void writeRecord(QString& text, const QMap<QString, QString>& fields)
{
    const QString type = fields.value(QStringLiteral("DUMMY"));
    const auto value = [&fields](const char* name) { return fields.value(QString::fromLatin1(name)); };
    writeTag(text, "TY", RisTypeCode(type));
    writeTag(text, "ID", value("KEY"));
    // Each person becomes one AU line, written "Family, Given", or the family name alone when
    // there is no given name.
    for (const PersonName& person : PersonNames(value("AUTHOR")))
        writeTag(text, "AU",
                 person.given.isEmpty() ? person.family : person.family + QStringLiteral(", ") + person.given);
    for (const PersonName& person : PersonNames(value("EDITOR")))
        writeTag(text, "ED",
                 person.given.isEmpty() ? person.family : person.family + QStringLiteral(", ") + person.given);
    writeTag(text, "TI", value("TITLE"));
    // This mirrors the reader: articles use JO for JOURNAL, and every other type uses T2 for
    // BOOKTITLE.
    writeTag(text, articleLike(type) ? "JO" : "T2", value(articleLike(type) ? "JOURNAL" : "BOOKTITLE"));
    writeTag(text, "T3", value("SERIES"));
    const QString year = value("YEAR");
    writeTag(text, "PY", year);
    // DA is written only with a month number above 0 and a four-digit year. Year "2019" with month
    // 3 gives "2019/03//", which the reader splits on '/'.
    if (const int month = MonthNumber(value("MONTH")); month > 0 && LastFourDigits.match(year).hasMatch())
        writeTag(text, "DA", QStringLiteral("%1/%2//").arg(year.trimmed().left(4)).arg(month, 2, 10, QChar(u'0')));
    writeTag(text, "VL", value("VOLUME"));
    writeTag(text, "IS", value("NUMBER"));
    // Hyphens and dashes with their blanks split the value: "12--19" gives SP 12 and EP 19, and
    // "1-5-9" gives SP 1 and EP 9. A single page writes only SP, and an empty value writes
    // neither.
    const QStringList pages = value("PAGES").split(QRegularExpression(QStringLiteral("\\s*[-\u2013\u2014]+\\s*")));
    writeTag(text, "SP", pages.first());
    if (pages.size() > 1)
        writeTag(text, "EP", pages.last());
    // Each of the four names that is filled adds its own PB line, so one record may carry several.
    for (const char* name : {"PUBLISHER", "SCHOOL", "INSTITUTION", "ORGANIZATION"})
        writeTag(text, "PB", value(name));
    writeTag(text, "CY", value("ADDRESS"));
    // ISBN and ISSN share SN; on reading, the digit count tells them apart again.
    writeTag(text, "SN", value("ISBN"));
    writeTag(text, "SN", value("ISSN"));
    writeTag(text, "DO", value("DOI"));
    writeTag(text, "UR", value("URL"));
    writeTag(text, "AB", value("ABSTRACT"));
    // Keywords split at commas or semicolons, and each one is trimmed; empty pieces write nothing.
    // The reader joins KW lines back with ", ".
    for (const QString& keyword : value("KEYWORDS").split(QRegularExpression(QStringLiteral("[,;]"))))
        writeTag(text, "KW", keyword.trimmed());
    writeTag(text, "N1", value("NOTE"));
    writeTag(text, "LA", value("LANGUAGE"));
    writeTag(text, "ET", value("EDITION"));
    writeTag(text, "M3", value("TYPE"));
    // The trailing blank after the hyphen is chopped by the reader, so "ER  -" still matches.
    text += QStringLiteral("ER  - \r\n\r\n");
}
} // namespace

// The first entry matching the type, ignoring case, wins: "Article" gives JOUR and "inbook" gives
// CHAP. An unknown type gives GEN.
QString RisTypeCode(const QString& entryType)
{
    for (const TypeCode& code : TypeCodes)
        if (entryType.compare(QLatin1String(code.entryType), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(code.code);
    return QStringLiteral("GEN");
}

// The code is trimmed and compared ignoring case, and the first match wins: CHAP reads as
// incollection, never inbook. An unknown code gives misc.
QString EntryTypeOfRisCode(const QString& code)
{
    for (const TypeCode& known : TypeCodes)
        if (code.trimmed().compare(QLatin1String(known.code), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(known.entryType);
    return QStringLiteral("misc");
}

ForeignReadResult ReadRisText(const QString& text, const Progress& progress)
{
    ForeignReadResult result;
    // CR LF, lone CR and lone LF all end a line.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    Tagged open; // the record being read; empty outside a record
    // A record is built only when something is open; a stray ER outside a record therefore does
    // nothing.
    const auto close = [&] {
        if (!open.isEmpty())
            result.records << recordOf(open);
        open.clear();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // A byte order mark can only stand at the very start of the text.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        // Chopping trailing blanks turns "ER  - " into "ER  -", which TagLine accepts with an
        // empty value.
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        const QRegularExpressionMatch tagged = TagLine.match(line);
        if (!tagged.hasMatch()) {
            // A non-blank untagged line continues the last value: "AB  - First" then "second"
            // gives "First second". Such lines outside a record are ignored.
            if (!open.isEmpty() && !line.trimmed().isEmpty())
                open.last().second += (open.last().second.isEmpty() ? QString() : QStringLiteral(" ")) + line.trimmed();
            continue;
        }
        const QString tag = tagged.captured(1);
        const QString value = tagged.captured(2).trimmed();
        if (tag == u"TY") {
            // Cancelling is checked only at TY, that is between records; the records read so far
            // stay in the result.
            if (progress.cancelled && progress.cancelled()) {
                result.cancelled = true;
                return result;
            }
            close(); // a record without its ER ends where the next one begins
            open << std::pair{tag, value};
        } else if (tag == u"ER") {
            close();
        } else if (open.isEmpty()) {
            // Records are cleared so that a malformed file yields none. The line number counts
            // from 1.
            result.records.clear();
            result.line = int(i) + 1;
            result.problem = QStringLiteral("the tag %1 stands outside a record; a record begins with TY.").arg(tag);
            return result;
        } else {
            open << std::pair{tag, value};
        }
    }
    // A last record without its ER is still taken.
    close();
    return result;
}

namespace {
// When ReadForeignFile fails, its result is returned as it stands. The status is announced only
// once the file is read, and the flag decides whether unknown tags become fields.
ImportResult importRis(DataModule& module, const QString& path, const Progress& progress, bool keepUnknown)
{
    ImportResult result;
    QString text;
    QList<int> strayByteLines;
    if (!ReadForeignFile(path, &text, &strayByteLines, result))
        return result;
    if (progress.status)
        progress.status(ImportingStatus(QStringLiteral("RIS")));
    return TakeInForeignRecords(module, path, ReadRisText(text, progress), strayByteLines, keepUnknown);
}
} // namespace

ImportResult ImportRis(DataModule& module, const QString& path, const Progress& progress)
{
    return importRis(module, path, progress, false);
}

ImportResult ImportRisKeepingUnknownTags(DataModule& module, const QString& path, const Progress& progress)
{
    return importRis(module, path, progress, true);
}

QString RisText(const Table& table, const QStringList& bibFieldNames, const Progress& progress)
{
    QString text;
    // VisitRecordsAsText hands each record's fields to writeRecord, which appends to the one text.
    VisitRecordsAsText(table, bibFieldNames, progress,
                       [&text](const QMap<QString, QString>& fields) { writeRecord(text, fields); });
    return text;
}

QString ExportRis(DataModule& module, const QString& path, const Progress& progress)
{
    if (progress.status)
        progress.status(ExportingStatus(QStringLiteral("RIS")));
    module.table.checkBrowseMode();
    QString error;
    // The error comes back prefixed with the path; the text is written as UTF-8.
    if (!ReplaceFileContents(path, RisText(module.table, module.bibFieldNames, progress).toUtf8(), &error))
        return QStringLiteral("%1: %2").arg(path, error);
    return {};
}
