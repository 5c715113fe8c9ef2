// The addresses of the help pages, the home page and the support e-mail, configurable in the settings file.
#pragma once

#include <QString>

// The German help page for language offset 0, otherwise the English one.
QString HelpPageAddress(int languageOffset);
QString HomePageAddress();
QString SupportEMail();
