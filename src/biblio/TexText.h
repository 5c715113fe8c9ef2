// TeX markup in stored values rendered as the text a reader sees, for every output that leaves the program as prose.
#pragma once

#include <QString>

// A run of blanks, tabs and line breaks becomes one blank, as TeX reads it; brace groups lose their braces; accent
// commands ("\'e", "\"{o}", "\c c", "\'\i") and the letter commands
// (\ss \o \O \ae \AE \oe \OE \aa \AA \l \L \i \j) become Unicode characters, the logos (\TeX, \LaTeX, \BibTeX,
// \MF ...) and \ldots their text; "--" and "---" become dashes, "~" a no-break space, ``...'' curly quotes; \& \% \$
// \# \_ \{ \} their characters; font switches (\em, \bf ...) vanish and text commands (\emph{...}, \textbf{...} ...)
// keep only their argument. Unknown commands stay as written, together with the brace groups that follow them; math
// between "$" signs stays as written.
QString TexToText(const QString& value);

// A field's value as prose output shows it: the key and the URL are identifiers and stay as stored, every other
// field is rendered by TexToText.
QString DisplayText(int field, const QString& value);
// DisplayText line by line: the list shows a value's lines and keeps its line ends, where prose makes one line.
QString DisplayTextByLine(int field, const QString& value);
