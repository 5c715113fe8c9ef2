// The special characters palette TForm_sonder: a small window beside the editor whose buttons type a character.
#pragma once

#include <QWidget>
#include <functional>

class QComboBox;

class TForm_sonder : public QWidget {
    Q_OBJECT
public:
    // typeCharacter receives the character of every button pressed.
    TForm_sonder(QWidget* editor, std::function<void(const QString&)> typeCharacter);
    ~TForm_sonder() override;

    QComboBox* ComboBox1;
    QWidget* Panel1;
    // The last character typed, empty when none since the palette was shown.
    QString lastCharacter;

    void ComboBox1Change();

private:
    void FormCreate();
    void freeButtons();
    void buildButtons(int firstCode, int lastCode);
    void Behandelclick(const QString& character);

    std::function<void(const QString&)> typeCharacter_;
};
