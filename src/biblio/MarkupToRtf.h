// Rendering simple HTML-like markup (fonts, sizes, colours, bold, italic, underline, breaks, bulleted lists) as rich
// text.
#pragma once

#include <QString>

class QTextDocument;

// Replaces the document's content by the rendered markup. Unknown tags are ignored, unbalanced closing tags do
// nothing; the entities of the German letters, "&lt;" and "&gt;" are decoded. A FONT size that is not a whole number
// or a colour that is not "#RRGGBB" stops the rendering there and gives false; what was rendered before stays.
bool MarkupToRichEdit(const QString& markup, QTextDocument* document);
