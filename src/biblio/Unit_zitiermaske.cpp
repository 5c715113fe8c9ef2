// The citation mask window: edits section "Quoting" of the settings file and shows the resulting citation.
#include "biblio/Unit_zitiermaske.h"

#include "store/Catalog.h"
#include "store/Relabel.h"
#include "store/Table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

// All four "Characters" labels share one tag, while the three field labels take consecutive tags,
// 118, 119 and 120, as FirstElementTag + i below.
constexpr int CharactersTag = 117; // "Characters"
constexpr int FirstElementTag = 118; // "1st Element", then 119 and 120
constexpr int FirstNamesTag = 121;

// The label starts without text and carries its tag as the dynamic property "tag"; its parent owns
// it.
QLabel* TaggedLabel(int tag, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setProperty("tag", tag);
    return label;
}

} // namespace

TForm_zitiermaske::TForm_zitiermaske(const Table& main, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
    , Edit1(new QLineEdit(this))
    , Edit2(new QLineEdit(this))
    , Edit3(new QLineEdit(this))
    , Edit4(new QLineEdit(this))
    , ComboBox1(new QComboBox(this))
    , ComboBox2(new QComboBox(this))
    , ComboBox3(new QComboBox(this))
    , CheckBox1(new QCheckBox(this))
    , Label2(new QLabel(QStringLiteral("BEISPIELTEXT"), this))
    , BtOK(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this))
    , main_(main)
{
    setObjectName(QStringLiteral("Form_zitiermaske"));
    const char* const editNames[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    const char* const boxNames[] = {"ComboBox1", "ComboBox2", "ComboBox3"};
    auto* grid = new QGridLayout(this);
    // The texts take the even grid columns and the fields the odd ones, so each field sits between
    // two texts. For example, edit 3 lands in column 6 and box 2 in column 5. Row 0 holds the
    // labels and row 1 the controls.
    for (int i = 0; i < int(edits().size()); ++i) {
        edits()[i]->setObjectName(QLatin1String(editNames[i]));
        edits()[i]->setFixedWidth(56);
        grid->addWidget(TaggedLabel(CharactersTag, this), 0, 2 * i);
        grid->addWidget(edits()[i], 1, 2 * i);
    }
    for (int i = 0; i < int(boxes().size()); ++i) {
        boxes()[i]->setObjectName(QLatin1String(boxNames[i]));
        grid->addWidget(TaggedLabel(FirstElementTag + i, this), 0, 2 * i + 1);
        grid->addWidget(boxes()[i], 1, 2 * i + 1);
        // Only the field columns stretch; the edits keep their fixed width of 56.
        grid->setColumnStretch(2 * i + 1, 1);
    }
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setProperty("tag", FirstNamesTag);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    QFont exampleFont = Label2->font();
    exampleFont.setBold(true);
    exampleFont.setPixelSize(16);
    Label2->setFont(exampleFont);
    BtOK->setObjectName(QStringLiteral("BtOK"));
    // The check box spans columns 0 and 1 of row 2. The example spans columns 0 to 5 of row 3,
    // with OK beside it in column 6.
    grid->addWidget(CheckBox1, 2, 0, 1, 2);
    grid->addWidget(Label2, 3, 0, 1, 6);
    grid->addWidget(BtOK, 3, 6);
    setFixedSize(667, 164);

    // RelabelOwned runs once every tagged widget exists, but before the combo boxes are filled.
    RelabelOwned(this);
    QStringList titles;
    // There is one title per table field, in field order, so a box's index equals the field's
    // position in main_.fields().
    for (const FieldDef& field : main_.fields())
        titles << TranslateFieldTitle(field.name, -1, LanguageOffset);
    const CitationMask stored = ReadCitationMask();
    for (int i = 0; i < int(boxes().size()); ++i) {
        boxes()[i]->addItems(titles);
        // A stored index that is not below the number of titles shows no selection (-1). For
        // example, a stored 12 with 10 fields gives -1, which mask() then reads back.
        boxes()[i]->setCurrentIndex(stored.boxes[i] < titles.size() ? stored.boxes[i] : -1);
    }
    for (int i = 0; i < int(edits().size()); ++i)
        edits()[i]->setText(stored.fills[i]);
    CheckBox1->setChecked(stored.firstNames);
    // The example is built once by hand here. The signals are connected only afterwards, so
    // filling the controls above does not rebuild it for every change.
    Beispieltext();

    for (QLineEdit* edit : edits())
        connect(edit, &QLineEdit::textChanged, this, &TForm_zitiermaske::Beispieltext);
    for (QComboBox* box : boxes())
        connect(box, &QComboBox::currentIndexChanged, this, &TForm_zitiermaske::Beispieltext);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm_zitiermaske::Beispieltext);
    // OK only closes the dialog; the mask is stored by the destructor whichever way the window
    // closes.
    connect(BtOK, &QPushButton::clicked, this, &QDialog::accept);
}

TForm_zitiermaske::~TForm_zitiermaske()
{
    // The child controls still exist here, because QWidget deletes its children only after this
    // body has run.
    WriteCitationMask(mask());
}

CitationMask TForm_zitiermaske::mask() const
{
    // Each box contributes its current index (-1 when nothing is chosen), each edit its text, and
    // the check box its state.
    CitationMask mask;
    for (int i = 0; i < int(boxes().size()); ++i)
        mask.boxes[i] = boxes()[i]->currentIndex();
    for (int i = 0; i < int(edits().size()); ++i)
        mask.fills[i] = edits()[i]->text();
    mask.firstNames = CheckBox1->isChecked();
    return mask;
}

void TForm_zitiermaske::Beispieltext()
{
    // The example is rebuilt from main_ and the mask as the controls hold it at this moment.
    Label2->setText(CitationExample(main_, mask()));
}
