// Replacing a file's whole content so that a failed write (a full disk, a size limit) leaves the old file as it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

// A replacement written piece by piece into a temporary file beside the target (named as the program's own, those
// of killed runs removed on opening), renamed over the target only when every write and the flush succeeded;
// dropped without a commit, the target stays as it was. A symbolic link is followed: the file it names is replaced.
class FileReplacement {
public:
    explicit FileReplacement(const QString& path);
    // False when the temporary file cannot be created (a missing or read-only folder).
    bool open();
    bool write(const QByteArray& bytes);
    // Puts the new file in place; false when any write, the flush or the rename failed.
    bool commit();
    // Why the replacement failed.
    QString errorString() const;
    QString fileName() const { return target_; }

private:
    bool noteFailure(bool succeeded);
    bool fail(const QString& reason);

    QString target_;
    QTemporaryFile file_;
    bool failed_ = false;
    QString injected_;
    QString systemReason_; // errno's text at the failed call: Qt drops it when a write is cut short
};

// Writes the bytes to a temporary file beside the target and renames it over the target only when every write
// and the flush succeeded. False on failure, with the reason in *error; the target is then unchanged.
bool ReplaceFileContents(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Replaces the file with the bytes of a scratch file that a library could only write by name, the same way.
bool ReplaceFileWithCopy(const QString& path, const QString& scratch, QString* error = nullptr);

// Makes the next count commits fail as a full disk would, their targets left unchanged: how tests reach the
// failure paths of every writer without a full disk.
void FailNextFileReplacements(int count);
