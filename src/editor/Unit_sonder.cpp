// The special characters palette TForm_sonder: a small window beside the editor whose buttons type a character.
#include "editor/Unit_sonder.h"

#include "store/Catalog.h"

#include <QComboBox>
#include <QToolButton>

namespace {

// Each button fills a cell 23 pixels wide and 22 high; buildButtons derives the number of columns
// from these and the panel's width.
constexpr int CellWidth = 23;
constexpr int CellHeight = 22;
// freeButtons probes the names SpeedButton0 to SpeedButton260, which covers every code the ranges
// below yield (the highest is 255).
constexpr int HighestButtonCode = 260;

struct Range {
    const char* caption;
    int first;
    int last;
};
// The combo box lists these in this order, so entry 0 builds codes 33 to 128 (96 buttons) and
// entry 1 codes 161 to 255 (95 buttons).
constexpr Range Ranges[] = {{"Standard", 33, 128}, {"Extended", 161, 255}};

// DEL and the C1 control at 128 keep their place in the grid but type nothing into a reference.
bool IsControl(int code) { return code == 127 || code == 128; }

} // namespace

// The palette is a tool window that stays on top and takes no focus, so the field being edited
// keeps the focus while typeCharacter_ types into it.
TForm_sonder::TForm_sonder(QWidget* editor, std::function<void(const QString&)> typeCharacter)
    : QWidget(editor, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , typeCharacter_(std::move(typeCharacter))
{
    setObjectName(QStringLiteral("Form_sonder"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(171, 588);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setFocusPolicy(Qt::NoFocus);
    for (const Range& range : Ranges)
        ComboBox1->addItem(QString::fromLatin1(range.caption));
    ComboBox1->setGeometry(1, 30, 169, 24);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(2, 59, 167, 523);
    setWindowTitle(CatalogText(81));
    FormCreate();
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm_sonder::ComboBox1Change);
}

TForm_sonder::~TForm_sonder() { freeButtons(); }

void TForm_sonder::FormCreate()
{
    ComboBox1->setCurrentIndex(0);
    ComboBox1Change();
}

void TForm_sonder::ComboBox1Change()
{
    // The old grid goes first, so switching ranges replaces the buttons instead of stacking a
    // second grid over them.
    freeButtons();
    const int entry = ComboBox1->currentIndex();
    // The index is -1 when the box has no entry; then the panel stays empty.
    if (entry >= 0 && entry < int(std::size(Ranges)))
        buildButtons(Ranges[entry].first, Ranges[entry].last);
}

void TForm_sonder::freeButtons()
{
    // Buttons are found by name; a name with no button gives null, and deleting null does nothing.
    for (int code = 0; code <= HighestButtonCode; ++code)
        delete Panel1->findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(code), Qt::FindDirectChildrenOnly);
}

void TForm_sonder::buildButtons(int firstCode, int lastCode)
{
    // With the panel's width of 167 this gives 7 columns (167 / 23 ≈ 7.26), so the 96 standard
    // buttons take 14 rows, 308 pixels high.
    const int perRow = qRound(double(Panel1->width()) / CellWidth);
    int cell = 0;
    for (int code = firstCode; code <= lastCode; ++code, ++cell) {
        // Codes up to 255 are the same code point in UTF-16, so the button shows the Latin-1
        // character of its code.
        const QString character = QChar(char16_t(code));
        auto* button = new QToolButton(Panel1);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(code));
        button->setFocusPolicy(Qt::NoFocus);
        button->setText(IsControl(code) ? QString() : character);
        button->setEnabled(!IsControl(code));
        // Cells fill row by row: cell 9 is column 2 of row 1, placed at x 46, y 22.
        button->setGeometry(cell % perRow * CellWidth, cell / perRow * CellHeight, CellWidth, CellHeight);
        // The character is captured by value, so each button keeps its own character after the
        // loop moves on.
        connect(button, &QToolButton::clicked, this, [this, character] { Behandelclick(character); });
        button->show();
    }
}

void TForm_sonder::Behandelclick(const QString& character)
{
    // lastCharacter is set before the callback runs, so the receiver can already read it.
    lastCharacter = character;
    typeCharacter_(character);
}
