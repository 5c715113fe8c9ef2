// The special characters palette SpecialCharacterPalette: a small window beside the editor whose buttons type a
// character.
#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QFontMetrics;

// What a title bar takes beside its title: the window's icon and buttons.
constexpr int TitleBarButtonsWidth = 100;
// The palette's width: wide enough for its buttons and for its whole title.
int PaletteWidth(const QString& title, const QFontMetrics& metrics);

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
