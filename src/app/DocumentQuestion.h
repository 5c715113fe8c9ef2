// The question the word-processor commands ask when no document is open.
#pragma once

#include "biblio/WordProcessorLink.h"

#include <optional>

// Asks whether to open a document (then the open dialog) or to create a new one; nullopt when the user cancels.
std::optional<DocumentChoice> AskForDocument();
