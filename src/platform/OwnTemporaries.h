// Names of the program's own temporary files and folders, and the removal of those that a killed run left behind.
#pragma once

#include <QString>

// A QTemporaryFile or QTemporaryDir template in folder for a temporary of base: ".BASE.quorvel-tmp-PID-XXXXXX",
// a shape that tells it from a user's files and names the process that owns it.
QString OwnTemporaryTemplate(const QString& folder, const QString& base);
// Removes base's temporaries in folder whose process is gone, or that nothing has touched for an hour.
void RemoveStaleTemporaries(const QString& folder, const QString& base);
