// The special characters palette SpecialCharacterPalette: a small window beside the editor whose buttons type a
// character.
#pragma once

#include <QWidget>
#include <functional>

class QComboBox;

class SpecialCharacterPalette : public QWidget {
    Q_OBJECT
public:
    // typeCharacter receives the character of every button pressed.
    SpecialCharacterPalette(QWidget* editor, std::function<void(const QString&)> typeCharacter);
    ~SpecialCharacterPalette() override;

    QComboBox* rangeBox;
    QWidget* buttonPanel;
    // The last character typed, empty when none since the palette was shown.
    QString lastCharacter;

    void showRange();

private:
    void FormCreate();
    void freeButtons();
    void buildButtons(int firstCode, int lastCode);
    void buttonPressed(const QString& character);

    std::function<void(const QString&)> typeCharacter_;
};
