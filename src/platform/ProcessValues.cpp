// Values the windows share for the whole run.
#include "platform/ProcessValues.h"

bool LargeScreen = false;
int PendingRecordNumber = 0;
int BibTarget = 0;
bool ImportMarker = false;
bool OpenMarker = false;
QString CommandLineFile;
