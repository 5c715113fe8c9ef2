// The preamble editor TForm_preambel: holds the BibTeX preamble for the whole run and saves it at exit.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TForm_preambel : public QDialog {
    Q_OBJECT

public:
    // FormCreate: loads quorvel.pre from the data folder.
    explicit TForm_preambel(QWidget* owner = nullptr);
    // FormDestroy: when the text was changed, quorvel.pre becomes preambel.bak, then the text is saved as
    // quorvel.pre; a failure is told. Nothing is written when saveAtExit is false or the text is the one loaded.
    ~TForm_preambel() override;

    // Another database became the open one: a changed text is saved to the folder it was loaded from first, when
    // saveChanges (the database it belongs to was saved), then the new data folder's preamble is loaded.
    void openDataFolder(bool saveChanges);

    // The preamble used by the BibTeX import (which replaces it) and export (which writes it).
    QString text() const;
    void setText(const QString& text);

    void OKClick();
    // Esc and the close button: the edits of this visit are dropped.
    void reject() override;
    // Shows the preamble saved at the exit before the last one, when there is such a backup.
    void UndoClick();

    QPlainTextEdit* Memo1;
    QPushButton* Button1; // OK
    QPushButton* Button2; // undo
    // Cleared by an exit that did not save the database, which the preamble file follows.
    bool saveAtExit = true;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    bool save(const QString& dataFolder);

    QString folder_;     // where the text was loaded from
    QString loaded_;     // the text as loaded: an unchanged text is never written
    QString shown_;      // the text when the window was shown, which Esc brings back
};

// The one preamble editor of the run; null before start-up created it and after exit destroyed it.
extern TForm_preambel* Form_preambel;
