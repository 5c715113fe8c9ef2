// Values the windows share for the whole run: the large-screen flag, the pending record number, the bibliography target
// and the command-line markers.
#pragma once

#include <QString>

// Set once when the main window is created; larger rows and fonts in the editor and the list.
extern bool LargeScreen;
// Positive: open the record editor at that record; negative: open the list at minus that record; 0: nothing.
extern int PendingRecordNumber;
// Where the bibliography goes: 0 Word, 1 RTF, 2 HTML, 3 OpenOffice.
extern int BibTarget;
// Set by the command line: the next BibTeX import or open command takes CommandLineFile instead of asking.
extern bool ImportMarker;
extern bool OpenMarker;
extern QString CommandLineFile;
