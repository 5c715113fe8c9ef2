// The main window's bibliography commands: the bibliography window opened for its output target.
#include "app/MainWindow.h"
#include "biblio/BibliographyWindow.h"
#include "platform/ProcessValues.h"

void MainWindow::openBibliographyWindow(int target)
{
    BibTarget = target;
    BibliographyWindow(progressReport(), this).exec();
}
