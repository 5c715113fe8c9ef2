// The font dialog with a colour: QFontDialog embedded as a widget, a colour button and OK and Cancel.
#include "platform/FontColourDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

// The labels are translated in the contexts of Qt's own font and colour dialogs.
FontColourDialog::FontColourDialog(const FontChoice& preset, QWidget* parent)
    : QDialog(parent)
    , fontChooser(new QFontDialog(preset.font, this))
    , colourButton(new QPushButton(QColorDialog::tr("Select Color"), this))
{
    setWindowTitle(QFontDialog::tr("Select Font"));
    // NoButtons leaves OK and Cancel to this dialog's own button box; a native dialog could not be
    // embedded as a widget.
    fontChooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // The Qt::Widget flag makes the font dialog a child laid out inside this dialog rather than a
    // window of its own.
    fontChooser->setWindowFlags(Qt::Widget);
    colourButton->setObjectName(QStringLiteral("colourButton"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fontChooser);
    layout->addWidget(colourButton, 0, Qt::AlignLeft);
    layout->addWidget(buttons);
    // Sets colour_ and the button's swatch from the preset before the user can choose another.
    setColour(preset.colour);
    connect(colourButton, &QPushButton::clicked, this, &FontColourDialog::chooseColour);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

FontChoice FontColourDialog::choice() const
{
    // The font is read from the chooser at the moment of the call.
    return FontChoice{fontChooser->currentFont(), colour_};
}

void FontColourDialog::setColour(const QColor& colour)
{
    colour_ = colour;
    QPixmap swatch(16, 16);
    swatch.fill(colour);
    colourButton->setIcon(QIcon(swatch));
}

void FontColourDialog::chooseColour()
{
    const QColor chosen = QColorDialog::getColor(colour_, this);
    // An invalid colour means the colour dialog was cancelled; the previous colour is kept.
    if (chosen.isValid())
        setColour(chosen);
}
