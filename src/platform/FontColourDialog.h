// The font dialog of the program: Qt's font chooser with a colour button beside it, since Qt's own has no colour.
#pragma once

#include "platform/Dialogs.h"

#include <QDialog>

class QFontDialog;
class QPushButton;

class FontColourDialog : public QDialog {
    Q_OBJECT
public:
    FontColourDialog(const FontChoice& preset, QWidget* parent = nullptr);

    FontChoice choice() const;
    void setColour(const QColor& colour);

    QFontDialog* fontChooser;
    QPushButton* colourButton;

private:
    // The desktop's colour dialog, preset with the colour chosen so far.
    void chooseColour();

    QColor colour_;
};
