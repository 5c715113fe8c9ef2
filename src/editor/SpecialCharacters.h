// The special characters palette SpecialCharacterPalette: a small window beside the editor whose buttons type a
// character, by mouse or by keyboard (arrows choose, Enter types, Escape goes back to the field).
#pragma once

#include <QWidget>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QKeyEvent;
class QFontMetrics;

// What a title bar takes beside its title: the window's icon and buttons.
constexpr int TitleBarButtonsWidth = 100;
// The palette's width: wide enough for its buttons and for its whole title.
int PaletteWidth(const QString& title, const QFontMetrics& metrics);

class SpecialCharacterPalette : public QWidget {
    Q_OBJECT
public:
    // typeCharacter receives the character of every button pressed; returnToField gives the field its focus back.
    SpecialCharacterPalette(QWidget* editor, std::function<void(const QString&)> typeCharacter,
                            std::function<void()> returnToField);
    ~SpecialCharacterPalette() override;

    QComboBox* rangeBox;
    QWidget* buttonPanel;
    // The last character typed, empty when none since the palette was shown.
    QString lastCharacter;

    void showRange();
    // Takes the focus to the first character, for the keyboard.
    void focusCharacters();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void freeButtons();
    void buildButtons(int firstCode, int lastCode);
    void buttonPressed(QAbstractButton* button);

    QButtonGroup* characters_;
    std::function<void(const QString&)> typeCharacter_;
    std::function<void()> returnToField_;
};
