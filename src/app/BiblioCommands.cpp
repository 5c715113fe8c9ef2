// The main window's bibliography commands: the bibliography window opened for its output target.
#include "app/unit_main.h"
#include "biblio/Unit_WordChars.h"
#include "platform/ProcessValues.h"

void TForm1::OpenBibliographyWindow(int target)
{
    BibTarget = target;
    TForm_WordChars(StatusAndProgress(), this).exec();
}
