// The one UNO connection to LibreOffice and its Writer documents. Call these only inside RunInOffice.
#pragma once

#include "office/OfficeAddress.h"
#include "office/WriterDocument.h"

#include <optional>

enum class OfficeStart {
    Visible, // for the user of the windows: the documents show
    Headless // for batch runs: no window, and ended again by EndStartedOffice
};

// Connects to the office listening at the address, unless connected already. When none listens, starts one with
// --accept on that address (with a running office of the user's, that one takes the address) and retries for up to
// 20 s. Throws OfficeFailure when no office is installed or none answers in time.
void ConnectOffice(const OfficeAddress& address, OfficeStart start);

// The Writer documents open in the office.
int WriterDocumentCount();
// The current component when it is a Writer document, else the first Writer document open.
std::optional<WriterDocument> ActiveWriterDocument();
WriterDocument NewWriterDocument(OfficeStart start);
// Throws OfficeFailure when the file cannot be loaded as a text document.
WriterDocument LoadWriterDocument(const QString& path, OfficeStart start);

// Ends the office if this program started it headless and its own process serves the address, and waits (10 s at
// most) until it has gone; an office the user sees, or one that took the address over, is never closed by the program.
void EndStartedOffice();
// Disposes the bridge and the local context; the program calls it once before it exits.
void DisconnectOffice();
