// What the first command-line argument asks for: a BibTeX import, a database to open, or nothing.
#include "platform/CommandLine.h"

static bool ContainsEither(const QString& text, const char* lower, const char* upper)
{
    return text.contains(QLatin1String(lower)) || text.contains(QLatin1String(upper));
}

CommandLineRequest ClassifyCommandLineArgument(const QString& argument)
{
    if (ContainsEither(argument, ".bib", ".BIB"))
        return CommandLineRequest::ImportBibTeX;
    if (ContainsEither(argument, ".qvd", ".QVD"))
        return CommandLineRequest::OpenDatabase;
    return CommandLineRequest::None;
}
