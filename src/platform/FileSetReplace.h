// Replacing several files as one change: a reader finds either every old file or every new one.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// The new contents are written to temporaries beside their targets and flushed to the disk; then a marker that
// names them is put in place (from that moment the new set counts), the temporaries are renamed over their targets
// and the marker is removed. Whoever finds a marker finishes its renames first (CompleteFileSetReplacement).
// The caller holds the lock that keeps other writers of these files out.
class FileSetReplacement {
public:
    explicit FileSetReplacement(const QString& markerPath);
    void add(const QString& path, const QByteArray& bytes);
    // False with every target as it was when a temporary or the marker cannot be written; *error names the file
    // and the reason. afterStep runs after each step (temporaries written, marker placed, each rename, marker
    // removed), numbered from 0: how a test stops a run between them.
    bool commit(QString* error = nullptr, const std::function<void(int step)>& afterStep = {});

    // The temporary beside a target, named so that it is told from the user's files.
    static QString temporaryPath(const QString& path);

private:
    QString marker_;
    QList<std::pair<QString, QByteArray>> files_;
};

// Finishes a replacement that was interrupted after its marker was placed and removes the marker, or, without a
// marker, removes the temporaries of one that was interrupted before. A marker that cannot be read is left for the
// user. False when a rename failed (the marker then stays). The caller holds the writers' lock.
bool CompleteFileSetReplacement(const QString& markerPath, QString* error = nullptr);
