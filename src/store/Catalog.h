// The numbered text catalogue in German, English, French and Spanish.
#pragma once

#include <QString>

// Offset of the current language: 0 German, 1000 English, 2000 French, 3000 Spanish.
extern int LanguageOffset;

// The text of number n in the current language (stored under n + LanguageOffset); empty when there is none.
QString CatalogText(int n);
// The text stored under the absolute id (number + a language's offset); empty when there is none.
QString CatalogEntry(int id);
// Converts a standard field's display title from the language at offset s to the one at offset t;
// s = -1 means the text is a field name. An unknown text comes back unchanged.
QString TranslateFieldTitle(const QString& text, int s, int t);
