// A Writer document driven through UNO: writing at the user's insertion point, bookmarks, tables, saving.
// Call its members only inside RunInOffice; a failing call throws there.
#pragma once

#include "biblio/EntryRuns.h"

#include <QList>
#include <QStringList>
#include <memory>

class WriterDocument {
public:
    struct Impl;
    explicit WriterDocument(std::shared_ptr<Impl> impl);

    // Writing at the view cursor (the visible insertion point), which moves behind what is written.
    void typeText(const QString& text);
    void typeParagraph();
    // The run's text in its bold, italic, underline and small capitals, which stay for the text that follows.
    void typeRun(const StyledRun& run);
    void setFontSize(double points);
    void setBold(bool bold);
    // Moves the insertion point to the end of the document's text.
    void gotoEnd();
    // Whether the insertion point starts a paragraph (nothing stands before it in its paragraph).
    bool atParagraphStart() const;

    // Types the text and marks it with a bookmark of that name; a bookmark of the name that exists is replaced.
    void typeMarked(const QString& text, const QString& bookmarkName);
    QStringList bookmarkNames() const;
    // The text the bookmark spans; empty when there is none of the name.
    QString markedText(const QString& bookmarkName) const;

    // A borderless table of one cell the given width at the insertion point, which moves into the cell.
    void insertFrame(double widthPoints);
    // A table of the rows' texts (the first row's length gives the columns) at the insertion point, which stays
    // behind the table.
    void insertTable(const QList<QStringList>& rows);
    int tableCount() const;

    // Screen updates wait while a view lock lives (many small writes go much faster).
    class ViewLock {
    public:
        explicit ViewLock(const WriterDocument& document);
        ~ViewLock();
        ViewLock(const ViewLock&) = delete;
        ViewLock& operator=(const ViewLock&) = delete;

    private:
        std::shared_ptr<Impl> impl_;
    };

    void setVisible(bool visible);
    // Brings the document's window to the front.
    void activate();
    // Saves under the path in the format its extension names (.odt, .docx, .doc); throws OfficeFailure for another.
    void saveAs(const QString& path);
    void close();

    // The text as runs of one formatting each; a paragraph ends with a run "\n"; the texts of tables follow their
    // cells' order.
    QList<StyledRun> runs() const;

private:
    std::shared_ptr<Impl> impl_;
};
