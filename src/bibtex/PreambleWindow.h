// The preamble editor PreambleWindow: holds the BibTeX preamble for the whole run; it is saved with the database.
#pragma once

#include <QDialog>
#include <optional>

class QPlainTextEdit;
class QPushButton;

class PreambleWindow : public QDialog {
    Q_OBJECT

public:
    // FormCreate: loads quorvel.pre from the data folder.
    explicit PreambleWindow(QWidget* owner = nullptr);
    ~PreambleWindow() override;

    // Another database became the open one: its data folder's preamble replaces the text (the previous database's
    // save took a changed one along).
    void openDataFolder();
    // The text when it differs from the one loaded or last saved: only then is quorvel.pre written.
    std::optional<QString> unsavedText() const;
    // The text has been saved with the database.
    void markSaved();

    // The preamble used by the BibTeX import (which replaces it) and export (which writes it).
    QString text() const;
    void setText(const QString& text);

    // Esc and the close button: the edits of this visit are dropped.
    void reject() override;
    // Shows the preamble saved at the exit before the last one, when there is such a backup.
    void restoreBackup();

    QPlainTextEdit* preambleEdit;
    QPushButton* okButton;   // OK
    QPushButton* undoButton; // undo

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();

    QString loaded_; // the text as loaded or saved: an unchanged text is never written
    QString shown_;  // the text when the window was shown, which Esc brings back
};

// The one preamble editor of the run; null before start-up created it and after exit destroyed it.
extern PreambleWindow* ThePreambleWindow;
