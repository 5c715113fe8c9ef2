// The citation mask window: edits section "Quoting" of the settings file and shows the resulting citation.
#include "biblio/CitationMaskWindow.h"

#include "platform/ControlNames.h"
#include "platform/ReadingOrder.h"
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

// Catalog numbers: the labels carry them as their tag. CharactersTag + 500 is also used for the
// edits' accessible names.
constexpr int CharactersTag = 117;   // "Characters"
constexpr int FirstElementTag = 118; // "1st Element", then 119 and 120
constexpr int FirstNamesTag = 121;

QLabel* TaggedLabel(int tag, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The tag is set before RelabelOwned runs over the window.
    label->setProperty("tag", tag);
    return label;
}

} // namespace

CitationMaskWindow::CitationMaskWindow(const Table& main, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
    , prefixEdit(new QLineEdit(this))
    , firstSeparatorEdit(new QLineEdit(this))
    , secondSeparatorEdit(new QLineEdit(this))
    , suffixEdit(new QLineEdit(this))
    , firstFieldBox(new QComboBox(this))
    , secondFieldBox(new QComboBox(this))
    , thirdFieldBox(new QComboBox(this))
    , firstNamesBox(new QCheckBox(this))
    , exampleLabel(new QLabel(QStringLiteral("BEISPIELTEXT"), this))
    , okButton(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), CatalogText(598), this))
    , main_(main)
{
    setObjectName(QStringLiteral("CitationMaskWindow"));
    // Object names by position: edit i is fill i and box i is element i.
    const char* const editNames[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    const char* const boxNames[] = {"ComboBox1", "ComboBox2", "ComboBox3"};
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < int(edits().size()); ++i) {
        edits()[i]->setObjectName(QLatin1String(editNames[i]));
        edits()[i]->setFixedWidth(56);
        QLabel* caption = TaggedLabel(CharactersTag, this);
        caption->setBuddy(edits()[i]);
        // Fills take the even columns 0, 2, 4 and 6, and elements the odd columns between them,
        // matching the citation's order of fill, element, fill. Only the element columns stretch.
        grid->addWidget(caption, 0, 2 * i);
        grid->addWidget(edits()[i], 1, 2 * i);
    }
    for (int i = 0; i < int(boxes().size()); ++i) {
        boxes()[i]->setObjectName(QLatin1String(boxNames[i]));
        QLabel* caption = TaggedLabel(FirstElementTag + i, this);
        caption->setBuddy(boxes()[i]);
        grid->addWidget(caption, 0, 2 * i + 1);
        grid->addWidget(boxes()[i], 1, 2 * i + 1);
        grid->setColumnStretch(2 * i + 1, 1);
    }
    firstNamesBox->setObjectName(QStringLiteral("CheckBox1"));
    firstNamesBox->setProperty("tag", FirstNamesTag);
    exampleLabel->setObjectName(QStringLiteral("Label2"));
    exampleLabel->setTextFormat(Qt::PlainText);
    QFont exampleFont = exampleLabel->font();
    exampleFont.setBold(true);
    exampleFont.setPixelSize(16);
    exampleLabel->setFont(exampleFont);
    okButton->setObjectName(QStringLiteral("okButton"));
    grid->addWidget(firstNamesBox, 2, 0, 1, 2);
    grid->addWidget(exampleLabel, 3, 0, 1, 6);
    grid->addWidget(okButton, 3, 6);
    setFixedSize(667, 164);

    RelabelOwned(this);
    NameControls(this);
    // The four edits share their caption: a screen reader hears their places.
    for (int i = 0; i < int(edits().size()); ++i)
        edits()[i]->setAccessibleName(QStringLiteral("%1 %2").arg(CatalogText(CharactersTag + 500)).arg(i + 1));
    QStringList titles;
    // The titles follow the table's field order, so a box's index equals the field index stored in
    // the mask.
    for (const FieldDef& field : main_.fields())
        titles << TranslateFieldTitle(field.name, -1, LanguageOffset);
    const CitationMask stored = ReadCitationMask();
    for (int i = 0; i < int(boxes().size()); ++i) {
        boxes()[i]->addItems(titles);
        // A stored index past the titles shows an empty box, which mask() reads back as -1, no
        // element. With the defaults 1, 3, -1, the third box starts empty.
        boxes()[i]->setCurrentIndex(stored.boxes[i] < titles.size() ? stored.boxes[i] : -1);
    }
    for (int i = 0; i < int(edits().size()); ++i)
        edits()[i]->setText(stored.fills[i]);
    firstNamesBox->setChecked(stored.firstNames);
    // The example is shown once before the signals are connected, so filling the controls does not
    // recompute it for each change.
    showExample();

    for (QLineEdit* edit : edits())
        connect(edit, &QLineEdit::textChanged, this, &CitationMaskWindow::showExample);
    for (QComboBox* box : boxes())
        connect(box, &QComboBox::currentIndexChanged, this, &CitationMaskWindow::showExample);
    connect(firstNamesBox, &QCheckBox::toggled, this, &CitationMaskWindow::showExample);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

// The mask is written whenever the window is destroyed, whether it was closed with OK or any other
// way.
CitationMaskWindow::~CitationMaskWindow()
{
    WriteCitationMask(mask());
}

CitationMask CitationMaskWindow::mask() const
{
    CitationMask mask;
    // An empty box has current index -1, which the mask reads as no element.
    for (int i = 0; i < int(boxes().size()); ++i)
        mask.boxes[i] = boxes()[i]->currentIndex();
    for (int i = 0; i < int(edits().size()); ++i)
        mask.fills[i] = edits()[i]->text();
    mask.firstNames = firstNamesBox->isChecked();
    return mask;
}

void CitationMaskWindow::showExample()
{
    // Rebuilt from the controls at every change, never from the settings file.
    exampleLabel->setText(CitationExample(main_, mask()));
}

void CitationMaskWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The tab order is set only after the base class has shown the window.
    SetReadingTabOrder(this);
}
