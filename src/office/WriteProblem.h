// Why a file cannot be written, in the system's words: for a failure that the office reports only by its own codes.
#pragma once

#include <QString>

// "permission denied", "no space left on device", "read-only file system", ... as a trial write beside the file
// finds it; empty when that write goes through.
QString WriteProblem(const QString& path);
