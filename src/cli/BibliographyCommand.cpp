// quorvel-cli bibliography.
#include "cli/BibliographyCommand.h"

#include "biblio/Bibliography.h"
#include "biblio/StyleFiles.h"
#include "biblio/StyleOrder.h"
#include "store/Table.h"

#include <QFileInfo>

std::optional<BibliographyOptions> ParseBibliographyOptions(const QStringList& args)
{
    // Options and files may come in any order; --format and --style take the next argument
    // whatever it is, so a value that starts with "--" is still read as that value.
    BibliographyOptions options;
    QStringList files;
    QString format;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool valued = arg == u"--format" || arg == u"--style";
        // A --format or --style with nothing after it is refused.
        if (valued && i + 1 == args.size())
            return std::nullopt;
        if (arg == u"--format")
            format = args[++i];
        else if (arg == u"--style")
            options.style = args[++i];
        else if (arg == u"--first-names")
            options.firstNames = true;
        else if (arg.startsWith(u"--"))
            return std::nullopt;
        else
            files << arg;
    }
    // Exactly two file arguments and a format of html or rtf, compared with case: "--format rtf
    // a.qvd out.rtf" gives rtf true, database a.qvd, output out.rtf; a missing --format is
    // refused.
    if (files.size() != 2 || (format != u"html" && format != u"rtf"))
        return std::nullopt;
    options.rtf = format == u"rtf";
    options.database = files[0];
    options.output = files[1];
    return options;
}

QString BibliographyStylePath(const BibliographyOptions& options)
{
    // An empty style name leaves the choice to StyleToLoad; a named file that does not exist gives
    // an empty path, which the caller reports.
    if (options.style.isEmpty())
        return StyleToLoad();
    return QFileInfo::exists(options.style) ? options.style : QString();
}

QString WriteBibliography(const Table& table, const QString& stylePath, const BibliographyOptions& options)
{
    BibStyle style;
    // A style that cannot be read ends the command before the output file is touched.
    const QString error = ReadStyleFile(stylePath, style);
    if (!error.isEmpty())
        return error;
    // The request carries the output file, the number of entries in the style's order list for the
    // table's field titles, and the first-names flag.
    const BibliographyRequest request{options.output, int(OrderListOf(style, StyleFieldTitles(table)).size()),
                                      options.firstNames};
    return options.rtf ? WriteRtfBibliography(table, style, request) : WriteHtmlBibliography(table, style, request);
}
