// The special characters palette SpecialCharacterPalette: a small window beside the editor whose buttons type a
// character, by mouse or by keyboard (arrows choose, Enter types, Escape goes back to the field).
#include "editor/SpecialCharacters.h"

#include "store/Catalog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int CellWidth = 23;
constexpr int CellHeight = 22;
constexpr int HighestButtonCode = 260;

struct Range {
    const char* caption;
    int first;
    int last;
};
constexpr Range Ranges[] = {{"Standard", 33, 128}, {"Extended", 161, 255}};

// DEL and the C1 control at 128 keep their place in the grid but type nothing into a reference.
bool IsControl(int code)
{
    return code == 127 || code == 128;
}

} // namespace

int PaletteWidth(const QString& title, const QFontMetrics& metrics)
{
    return std::max(171, metrics.horizontalAdvance(title) + TitleBarButtonsWidth);
}

SpecialCharacterPalette::SpecialCharacterPalette(QWidget* editor, std::function<void(const QString&)> typeCharacter,
                                                 std::function<void()> returnToField)
    : QWidget(editor, Qt::Tool | Qt::WindowStaysOnTopHint)
    , typeCharacter_(std::move(typeCharacter))
    , returnToField_(std::move(returnToField))
{
    setObjectName(QStringLiteral("SpecialCharacterPalette"));
    setWindowTitle(CatalogText(81));
    setFixedSize(PaletteWidth(windowTitle(), fontMetrics()), 588);
    const int left = (width() - 171) / 2;
    rangeBox = new QComboBox(this);
    rangeBox->setObjectName(QStringLiteral("ComboBox1"));
    rangeBox->setFocusPolicy(Qt::TabFocus);
    for (const Range& range : Ranges)
        rangeBox->addItem(QString::fromLatin1(range.caption));
    rangeBox->setGeometry(left + 1, 30, 169, 24);
    buttonPanel = new QWidget(this);
    buttonPanel->setObjectName(QStringLiteral("Panel1"));
    buttonPanel->setGeometry(left + 2, 59, 167, 523);
    // Not exclusive: the group only lets the arrows move between the characters as they are laid out.
    characters_ = new QButtonGroup(this);
    characters_->setExclusive(false);
    connect(characters_, &QButtonGroup::buttonClicked, this, &SpecialCharacterPalette::buttonPressed);
    FormCreate();
    connect(rangeBox, &QComboBox::currentIndexChanged, this, &SpecialCharacterPalette::showRange);
}

SpecialCharacterPalette::~SpecialCharacterPalette()
{
    freeButtons();
}

void SpecialCharacterPalette::FormCreate()
{
    rangeBox->setCurrentIndex(0);
    showRange();
}

void SpecialCharacterPalette::showRange()
{
    freeButtons();
    const int entry = rangeBox->currentIndex();
    if (entry >= 0 && entry < int(std::size(Ranges)))
        buildButtons(Ranges[entry].first, Ranges[entry].last);
}

void SpecialCharacterPalette::freeButtons()
{
    for (int code = 0; code <= HighestButtonCode; ++code)
        delete buttonPanel->findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(code),
                                                    Qt::FindDirectChildrenOnly);
}

void SpecialCharacterPalette::buildButtons(int firstCode, int lastCode)
{
    const int perRow = qRound(double(buttonPanel->width()) / CellWidth);
    int cell = 0;
    for (int code = firstCode; code <= lastCode; ++code, ++cell) {
        const QString character = QChar(char16_t(code));
        auto* button = new QToolButton(buttonPanel);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(code));
        button->setFocusPolicy(Qt::TabFocus); // a click leaves the focus where it is
        // Doubled, the ampersand shows as itself instead of marking an access key.
        button->setText(IsControl(code)                   ? QString()
                        : character == QLatin1String("&") ? QStringLiteral("&&")
                                                          : character);
        button->setEnabled(!IsControl(code));
        button->setGeometry(cell % perRow * CellWidth, cell / perRow * CellHeight, CellWidth, CellHeight);
        button->setProperty("character", character);
        characters_->addButton(button);
        button->show();
    }
}

void SpecialCharacterPalette::focusCharacters()
{
    activateWindow();
    for (QAbstractButton* button : characters_->buttons())
        if (button->isEnabled()) {
            button->setFocus(Qt::TabFocusReason);
            return;
        }
}

void SpecialCharacterPalette::keyPressEvent(QKeyEvent* event)
{
    auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focused && characters_->buttons().contains(focused))
            focused->click();
        return;
    case Qt::Key_Escape:
        returnToField_();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// A click types and the user goes on typing in the field; a key keeps the palette for the next character.
void SpecialCharacterPalette::buttonPressed(QAbstractButton* button)
{
    lastCharacter = button->property("character").toString();
    typeCharacter_(lastCharacter);
    if (!button->hasFocus())
        returnToField_();
}
