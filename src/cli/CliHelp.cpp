// What quorvel-cli says about itself: the list of commands, one command's help, the usage of wrong use, the version.
#include "cli/CliHelp.h"

#include <QList>

namespace {
// One entry per command. The name is matched exactly by find. The arguments follow the name in the
// synopsis. The summary starts in lower case: it is shown as is in the command list, and
// capitalised with a full stop in the command's help. The details are printed verbatim, wrapped by
// hand with \n, and their option lines are indented by hand so the descriptions line up at column
// 21.
struct CommandText {
    const char* name;
    const char* arguments;
    const char* summary;
    const char* details;
};

// The order of this list is the order in which CliHelp lists the commands and CliCommandNames
// returns them. When two entries share a name, find only ever returns the first.
const QList<CommandText> Commands = {
    {"import-bib", "[--keep-unknown] DB.qvd FILE.bib", "append the entries of a BibTeX file and save the database",
     "A database that does not exist yet is created. The file's @string items are merged into strings.qvs and its\n"
     "preamble becomes quorvel.pre of the database's folder (the previous one is kept as preambel.bak); the database\n"
     "and these side files are replaced together or not at all. The summary of the import goes to standard error.\n"
     "--keep-unknown      fields the table does not have become optional fields first, named in lower case, so\n"
     "                    that export-bib writes them back; nothing is imported when they do not fit"},
    {"export-bib", "DB.qvd FILE.bib", "write every record as BibTeX",
     "The preamble and the abbreviations of the database's folder come first. Values whose braces do not balance are\n"
     "named on standard error. Characters outside ASCII are written as TeX commands where TeX has one."},
    {"dump", "DB.qvd", "print one JSON object per record, in key order",
     "Each line holds the filled fields of one record under their stored names (Kuerzel, Autor, Titel, ...)."},
    {"cite", "DB.qvd KEY", "print the record's citation and its bookmark name",
     "The citation follows the mask of section Quoting of quorvel.ini; Language of section Default chooses the word\n"
     "between authors. TeX markup is rendered as text."},
    {"lookup", "DB.qvd KEY", "fill the record from online catalogues by its EAN or ISBN",
     "The catalogues of section Lookup of quorvel.ini are asked in turn. Prints the catalogue that had the record,\n"
     "every field it changed and the cover file it saved; when none had it, one line per catalogue says why."},
    {"bibliography", "--format html|rtf [--style FILE.dat] [--first-names] DB.qvd OUT",
     "write the bibliography of every record as HTML or RTF",
     "--format html|rtf   the kind of file written\n"
     "--style FILE.dat    the style; by default settings.dat of the data folder, else defaults.dat\n"
     "--first-names       write the authors with their first names"},
    {"cite-into", "DOC.odt|DOC.docx DB.qvd KEY...", "append each record's citation with its bookmark to a document",
     "The document is opened and saved by LibreOffice at the address of section Office of quorvel.ini; a headless\n"
     "one is started when none listens there. A document that does not exist is created."},
    {"bibliography-into", "DOC DB.qvd [--style FILE.dat] [--first-names]",
     "append the bibliography of the records the document cites",
     "Writes as the Word command does into .docx and .doc and as the Writer command does into .odt, through\n"
     "LibreOffice as cite-into does. The document must hold the bookmarks of its citations.\n"
     "--style FILE.dat    the style; by default settings.dat of the data folder, else defaults.dat\n"
     "--first-names       write the authors with their first names"},
    {"export-csv", "DB.qvd OUT.csv", "write the whole table as CSV under a KEY header",
     "One quoted column per field. A value that a spreadsheet would run as a formula gets one more apostrophe."},
    {"import-csv", "DB.qvd IN.csv", "replace every record by those of a CSV file, all or nothing",
     "The file must begin with the header line whose first value is KEY; a line that cannot be read leaves the\n"
     "database as it was and is named."},
    {"export-ris", "DB.qvd OUT.ris", "write every record as RIS, UTF-8", "Values are written as text."},
    {"import-ris", "[--keep-unknown] DB.qvd IN.ris", "append the records of a RIS file, all or nothing",
     "A database that does not exist yet is created. Tags without a field are named in the summary.\n"
     "--keep-unknown      tags without a field become optional fields first, named in lower case (M1 as m1);\n"
     "                    nothing is imported when they do not fit"},
    {"export-csljson", "DB.qvd OUT.json", "write every record as CSL JSON",
     "For pandoc and other citation processors; values are written as text."},
    {"import-csljson", "DB.qvd IN.json", "append the items of a CSL JSON array, all or nothing",
     "A database that does not exist yet is created. Variables without a field are named in the summary."},
    {"add-doi", "DB.qvd DOI...", "add one record per DOI from the DOI resolver and print the new keys",
     "A DOI is taken as 10.1000/xyz, doi:10.1000/xyz or https://doi.org/10.1000/xyz; every DOI is checked before\n"
     "anything is asked. The resolver of DoiResolver in section Lookup of quorvel.ini answers with CSL JSON. The DOI\n"
     "is kept in the optional field doi, created when missing. All records are added, or none when one DOI has none;\n"
     "then one line per such DOI says why."},
    {"add-arxiv", "DB.qvd ID...", "add one record per arXiv id from the arXiv API and print the new keys",
     "An id is taken as 2101.00001, 2101.00001v2, arXiv:2101.00001 or hep-th/9901001. The API of Arxiv in section\n"
     "Lookup of quorvel.ini is asked; arXiv's DOI 10.48550/arXiv.ID is kept in the optional field doi. All records\n"
     "are added, or none."},
    {"export-xlsx", "DB.qvd OUT.xlsx [--columns Kuerzel,Autor,...]", "write the list's columns as a workbook",
     "--columns NAMES     the stored field names of the columns; by default those the list window shows"},
    {"export-htm", "DB.qvd OUT.htm [--columns Kuerzel,Autor,...]", "write the list's columns as a web page",
     "--columns NAMES     the stored field names of the columns; by default those the list window shows"},
    {"share", "DB.qvd postgresql://USER@HOST[:PORT]/DBNAME", "copy a database into a shared library on a server",
     "Creates the library's tables in the server's database (which must not hold one yet) and copies the records,\n"
     "the optional fields, the abbreviations and the preamble, all in one transaction. The password comes from\n"
     "~/.pgpass or PGPASSWORD. Every other command takes such an address where it takes DB.qvd."},
};

// Starts every usage line and the version line.
const QString Program = QStringLiteral("quorvel-cli");

// Scans the list in order and compares case-sensitively with the whole name, so "Dump" or "dum"
// finds nothing. The pointer refers to the static list and stays valid for the program's lifetime.
// The nullptr for an unknown name becomes an empty help text in CliCommandHelp and the full help
// in CliUsage.
const CommandText* find(const QString& name)
{
    for (const CommandText& command : Commands)
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

// Builds, for example, "quorvel-cli cite DB.qvd KEY" from the program, the name and the arguments,
// separated by single spaces.
QString synopsis(const CommandText& command)
{
    return QStringLiteral("%1 %2 %3").arg(Program, QLatin1String(command.name), QLatin1String(command.arguments));
}
} // namespace

QStringList CliCommandNames()
{
    QStringList names;
    for (const CommandText& command : Commands)
        names << QLatin1String(command.name);
    return names;
}

QString CliHelp()
{
    // QString::arg fills every %1 in the text, so both usage lines get the program name.
    QString text = QStringLiteral("usage: %1 COMMAND ARGUMENTS...\n"
                                  "       %1 COMMAND --help | --help | --version\n\n"
                                  "Commands:\n")
                       .arg(Program);
    // leftJustified(18) pads each name to 18 characters without cutting a longer one. The longest
    // name, bibliography-into, has 17, so every summary starts in the same column: 2 + 18 + 2
    // gives column 22. A name of 19 characters or more would push its summary to the right.
    for (const CommandText& command : Commands)
        text += QStringLiteral("  %1  %2\n")
                    .arg(QString::fromLatin1(command.name).leftJustified(18), QLatin1String(command.summary));
    // The exit codes stated here match those RunCli is declared to return.
    text += QStringLiteral("\nExit status: 0 done, 1 wrong use, 2 a failure, named in one line on standard error.\n"
                           "Settings are read from Quorvel/quorvel.ini under the documents folder, or under\n"
                           "$QUORVEL_HOME when it is set. See quorvel-cli(1).\n");
    return text;
}

QString CliCommandHelp(const QString& name)
{
    // Yields, for dump, "usage: quorvel-cli dump DB.qvd", then "Print one JSON object per record,
    // in key order.", a blank line and the details.
    const CommandText* command = find(name);
    if (!command)
        return {};
    QString summary = QLatin1String(command->summary);
    // Only the first character is raised, so the rest of the summary keeps its case.
    summary[0] = summary[0].toUpper();
    return QStringLiteral("usage: %1\n%2.\n\n%3\n").arg(synopsis(*command), summary, QLatin1String(command->details));
}

QString CliUsage(const QString& name)
{
    // Wrong use of an unknown command shows the whole command list instead of a single synopsis.
    const CommandText* command = find(name);
    if (!command)
        return CliHelp();
    // The name can be inserted as given because find matched it exactly. For cite the text is
    // "usage: quorvel-cli cite DB.qvd KEY" followed by "(quorvel-cli cite --help explains the
    // command)".
    return QStringLiteral("usage: %1\n(%2 %3 --help explains the command)\n").arg(synopsis(*command), Program, name);
}

QString CliVersion()
{
    // QStringLiteral needs a string literal, so QUORVEL_VERSION must expand to one when this file
    // is compiled.
    return QStringLiteral("%1 %2\n").arg(Program, QStringLiteral(QUORVEL_VERSION));
}
