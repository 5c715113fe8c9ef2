// The settings file with Windows INI semantics: case-blind names, kept order, 1/0 booleans, written through at once.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

// The file is read once, when the object is made; from then on the copy in memory is what counts and
// every change rewrites the whole file at once (a missing file reads as empty and is created,
// with its folder, on the first change). Section and key names are compared without regard to
// case and keep the spelling they were first written with; new keys go to the end of their
// section, new sections to the end of the file. Values read back trimmed of surrounding blanks and
// of one pair of enclosing quotes, as Windows reads them. The write functions return false when
// the file could not be written; the change stays in memory all the same.
class IniFile {
public:
    explicit IniFile(const QString& fileName);

    QString fileName() const { return fileName_; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Decimal, or hexadecimal after "0x" or "$"; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // "0" is false, any other integer true; anything else gives the default.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    // Written as 1 and 0.
    bool writeBool(const QString& section, const QString& key, bool value);

    // True when the section holds at least one key.
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // The key names of the section in file order.
    QStringList readSection(const QString& section) const;
    // The keys of the section with their values as readString gives them, in file order.
    QList<std::pair<QString, QString>> readSectionValues(const QString& section) const;

    bool deleteKey(const QString& section, const QString& key);
    bool eraseSection(const QString& section);

    // Called with the file's name whenever a change cannot be written, for owners that must tell the user.
    void onWriteFailure(std::function<void(const QString& fileName)> report)
    {
        reportWriteFailure_ = std::move(report);
    }

private:
    // A line of a section: a key and its value as it stands in the file, or (isKey false) a
    // comment or other line without "=", held whole in key and written back unchanged.
    struct Line {
        QString key;
        QString value;
        bool isKey = true;
    };
    struct Section {
        QString name;
        QList<Line> lines;
    };

    std::function<void(const QString& fileName)> reportWriteFailure_;

    void parse(const QString& text);
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    const Line* findKey(const QString& section, const QString& key) const;
    bool save() const;

    QString fileName_;
    QStringList leadingLines_; // lines before the first section header
    QList<Section> sections_;
};
