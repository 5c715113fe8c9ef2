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
    // FormDestroy: quorvel.pre becomes preambel.bak, then the text is saved as quorvel.pre; errors are ignored.
    // Nothing is written when saveAtExit is false.
    ~TForm_preambel() override;

    // The preamble used by the BibTeX import (which replaces it) and export (which writes it).
    QString text() const;
    void setText(const QString& text);

    void OKClick();
    // Shows the preamble saved at the exit before the last one, when there is such a backup.
    void UndoClick();

    QPlainTextEdit* Memo1;
    QPushButton* Button1; // OK
    QPushButton* Button2; // undo
    // Cleared by an exit that did not save the database, which the preamble file follows.
    bool saveAtExit = true;
};

// The one preamble editor of the run; null before start-up created it and after exit destroyed it.
extern TForm_preambel* Form_preambel;
