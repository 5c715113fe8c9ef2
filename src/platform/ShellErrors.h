// The texts of the errors that opening a document with its program can give.
#pragma once

#include <QString>

// The system's codes for a failed document opening; the shell reports the nearest one.
namespace ShellError {
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int NoAssociation = 31;
} // namespace ShellError

// The catalogue text of an error code in the current language (texts 413 to 426); empty for a code without one.
// A missing program for the document has no text of its own and is reported as an unknown type of program.
QString OpenDocumentErrorText(int code);
