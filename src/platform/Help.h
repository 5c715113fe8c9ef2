// Where help and contact lead: the help pages shipped with the program, or the web addresses set in the settings file.
#pragma once

#include <QString>

// The folder that holds one folder of help pages per language; empty when the pages are not installed.
QString HelpFolder();
// The same for a program in programFolder: the installed pages in the share folder beside it, else, for a program
// of the build tree, the sources' pages.
QString HelpFolderFor(const QString& programFolder);
// The page to open for help: the web page of the language when the setting HelpHost names a server (German for
// offset 0, English otherwise), else the shipped page of the language, else the English one.
QString HelpPageAddress(int languageOffset);
// The home page and the support e-mail address from the settings file; empty when none is set.
QString HomePageAddress();
QString SupportEMail();
