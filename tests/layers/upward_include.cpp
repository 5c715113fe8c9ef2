// The store layer must not see the main window's header: building this file is expected to fail.
#include "app/MainWindow.h"
