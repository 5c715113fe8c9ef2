// The record editor's "More" page: the fields of legal citations, gender, cross-reference, status, purchase and the
// cover picture.
#include "editor/RecordEditor.h"

#include "dbctrls/DbDateEdit.h"
#include "dbctrls/DbEdit.h"
#include "dbctrls/DbRadioGroup.h"
#include "editor/EditorRules.h"
#include "editor/RecordEditorPages.h"
#include "lookup/Covers.h"
#include "lookup/Numbers.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the page as a two-column grid of caption and field, in this order: the heading, seven
// bound edits, gender, a gap, cross-reference, change date, status, the purchase row and the
// cover. Only the cover row stretches, so spare height gathers below the fields.
void RecordEditor::buildMorePage()
{
    QWidget* p = morePage;
    // scaleBy multiplies this minimum, and keepPagesWhole takes the largest page minimum as the
    // height and width the scroll areas need.
    p->setMinimumSize(PageWidth, 470);
    // A grid, so the caption column is as wide as the longest caption of the language.
    auto* grid = new QGridLayout(p);
    grid->setContentsMargins(8, 4, 14, 4);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    // The field column takes all width the caption column leaves.
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Each call fills one grid row and advances row. A caption, when given, gets the field as its
    // buddy. With a minimum width the field is left-aligned in its cell and keeps its own width
    // instead of filling the column, as the gender box does at 160.
    const auto addRow = [&](QLabel* label, QWidget* field, int minimumWidth = 0) {
        if (label) {
            grid->addWidget(label, row, 0);
            label->setBuddy(field);
        }
        if (minimumWidth > 0) {
            field->setMinimumWidth(minimumWidth);
            grid->addWidget(field, row, 1, Qt::AlignLeft);
        } else {
            grid->addWidget(field, row, 1);
        }
        ++row;
    };
    // The heading takes one row and spans both columns.
    grid->addWidget(new QLabel(QStringLiteral("<b>JuraBib</b>"), p), row++, 0, 1, 2);
    struct Row {
        const char* field;
        int text;
    };
    // Each entry pairs a table field with the catalog text of its caption, in page order; the
    // edit's object name becomes, for example, DBEditKurzautor.
    static const Row rows[] = {{"Kurzautor", 54}, {"Kurztitel", 55},   {"Titelzusatz", 57}, {"Buchtitelzusatz", 64},
                               {"SAusgabe", 63},  {"Textausgabe", 62}, {"Wiezitiert", 58}};
    for (const Row& text : rows) {
        DbEdit* edit = boundEdit(p, QString::fromLatin1(text.field));
        edit->setObjectName(QStringLiteral("DBEdit") + QString::fromLatin1(text.field));
        addRow(new QLabel(CatalogText(text.text), p), edit);
    }
    genderBox = new QComboBox(p);
    genderBox->setObjectName(QStringLiteral("genderBox"));
    genderBox->addItems(GenderCaptions());
    // No entry shows until showSelectorsOfRecord sets the record's value.
    genderBox->setCurrentIndex(-1);
    genderBox->setToolTip(QStringLiteral("JuraBib 'Gender'"));
    // activated fires only on a choice by the user, so setting the index from the record writes
    // nothing back.
    connect(genderBox, &QComboBox::activated, this, &RecordEditor::genderChosen);
    addRow(new QLabel(CatalogText(56), p), genderBox, 160);
    // An empty row of six pixels sets the JuraBib fields apart from the rest.
    grid->setRowMinimumHeight(row++, 6);

    crossReferenceLabel = fixedLabel(p, 35);
    crossReferenceBox = new QComboBox(p);
    crossReferenceBox->setObjectName(QStringLiteral("crossReferenceBox"));
    crossReferenceBox->setEditable(true);
    // Typed text never becomes an entry; the list holds only keys from fillCrossReferenceList.
    crossReferenceBox->setInsertPolicy(QComboBox::NoInsert);
    crossReferenceBox->installEventFilter(this);
    connect(crossReferenceBox, &QComboBox::activated, this, &RecordEditor::crossReferenceChosen);
    addRow(crossReferenceLabel, crossReferenceBox, 250);
    changeDateEdit = new DbDateEdit(p);
    changeDateEdit->setObjectName(QStringLiteral("changeDateEdit"));
    // The change date is shown, not edited.
    changeDateEdit->setReadOnlyDate(true);
    changeDateEdit->setDataSource(&module_.source);
    changeDateEdit->setDataField(QStringLiteral("Datum"));
    addRow(fixedLabel(p, 24), changeDateEdit, 110);
    statusGroup = new DbRadioGroup(p);
    statusGroup->setObjectName(QStringLiteral("statusGroup"));
    statusGroup->setColumns(4);
    statusGroup->setDataSource(&module_.source);
    statusGroup->setDataField(QStringLiteral("Erworben"));
    // A change of status rebuilds the field panel.
    connect(statusGroup, &DbRadioGroup::changed, this, &RecordEditor::rebuildFieldPanel);
    addRow(fixedLabel(p, 139), statusGroup);

    purchaseDateLabel = fixedLabel(p, 445);
    purchaseDateLabel->hide();
    purchaseDateEdit = new DbDateEdit(p);
    purchaseDateEdit->setObjectName(QStringLiteral("purchaseDateEdit"));
    purchaseDateEdit->setDataSource(&module_.source);
    purchaseDateEdit->setDataField(QStringLiteral("Erwerbsdatum"));
    purchaseDateEdit->setMinimumWidth(110);
    priceLabel = fixedLabel(p, 108);
    priceEdit = boundEdit(p, QStringLiteral("Preis"));
    priceEdit->setObjectName(QStringLiteral("priceEdit"));
    priceEdit->setMinimumWidth(80);
    purchaseDateLabel->setBuddy(purchaseDateEdit); // names the date for a screen reader while the caption is hidden
    priceLabel->setBuddy(priceEdit);
    auto* purchase = new QHBoxLayout;
    purchase->setSpacing(10);
    purchase->addWidget(purchaseDateEdit);
    purchase->addSpacing(10);
    purchase->addWidget(priceLabel);
    purchase->addWidget(priceEdit);
    purchase->addStretch(1);
    // The hidden date caption still holds column 0, and the whole purchase row sits in column 1.
    grid->addWidget(purchaseDateLabel, row, 0);
    grid->addLayout(purchase, row++, 1);

    coverImage = new QLabel(p);
    coverImage->setObjectName(QStringLiteral("coverImage"));
    coverImage->setFrameShape(QFrame::StyledPanel);
    coverImage->setCursor(Qt::PointingHandCursor);
    coverImage->setToolTip(CatalogText(36));
    // scaleBy multiplies both the minimum and the maximum size, so the picture frame stays fixed
    // at the scaled size; showCover fits each picture into it.
    coverImage->setFixedSize(120, 160);
    // The button loads a picture as a click on the picture does, for those who use the keyboard.
    coverButton = new QPushButton(CatalogText(557), p);
    coverButton->setObjectName(QStringLiteral("coverButton"));
    // The button does not become the default button when it takes focus.
    coverButton->setAutoDefault(false);
    connect(coverButton, &QPushButton::clicked, this, &RecordEditor::loadCoverPicture);
    auto* cover = new QVBoxLayout;
    cover->addWidget(coverImage);
    cover->addWidget(coverButton);
    cover->addStretch(1);
    // The cover column keeps its own size at the top left of its cell, while the row stretch takes
    // the spare height.
    grid->addLayout(cover, row, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->setRowStretch(row, 1);
    // The caption is a child of the picture, centred on it by the stretches above and below.
    coverLabel = new QLabel(coverImage);
    coverLabel->setObjectName(QStringLiteral("coverLabel"));
    auto* overPicture = new QVBoxLayout(coverImage); // the caption covers the picture at every scale
    overPicture->setContentsMargins(4, 4, 4, 4);
    overPicture->addStretch(1);
    overPicture->addWidget(coverLabel);
    overPicture->addStretch(1);
    // A plain panel of the theme's text colours behind the caption, so that no line of the picture crosses it.
    coverLabel->setAutoFillBackground(true);
    coverLabel->setBackgroundRole(QPalette::Base);
    coverLabel->setForegroundRole(QPalette::Text);
    coverLabel->setMargin(3);
    coverLabel->setWordWrap(true);
    coverLabel->setAlignment(Qt::AlignCenter);
    coverLabel->setCursor(Qt::PointingHandCursor);
    coverLabel->setToolTip(CatalogText(36));
}

// ---- the selectors

void RecordEditor::showSelectorsOfRecord()
{
    showCrossReference(main_.text(Field::Kreuzreferenz));
    genderBox->setCurrentIndex(GenderEntry(main_.text(Field::Geschlecht)));
}

// The stored value shows even before the list of keys is built, which happens when the box is entered.
void RecordEditor::showCrossReference(const QString& reference)
{
    // An exact, case-sensitive match; with no match, for example before the list is filled, the
    // index becomes -1 and setEditText still puts the stored text in the edit.
    crossReferenceBox->setCurrentIndex(
        crossReferenceBox->findText(reference, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    crossReferenceBox->setEditText(reference);
    // Cursor at 0 shows the start of a long key.
    crossReferenceBox->lineEdit()->setCursorPosition(0);
}

void RecordEditor::fillCrossReferenceList()
{
    // Read from the record before the walk, since showCrossReference needs it after the box is
    // cleared.
    const QString reference = main_.text(Field::Kreuzreferenz);
    crossReferenceBox->clear();
    main_.checkBrowseMode();
    // The walk over all records lies between a saved bookmark and enableControls; the cursor
    // returns to the bookmark first, so the editor ends on the record it started on.
    const Bookmark here = main_.bookmark();
    main_.disableControls();
    QStringList keys;
    for (Bookmark record : main_.allInOrder())
        keys << main_.valueAt(record, Field::Kuerzel);
    main_.gotoBookmark(here);
    main_.enableControls();
    crossReferenceBox->addItems(keys);
    showCrossReference(reference);
}

void RecordEditor::crossReferenceChosen(int entry)
{
    // An index of -1 writes nothing.
    if (entry >= 0)
        main_.setText(Field::Kreuzreferenz, crossReferenceBox->itemText(entry));
}

void RecordEditor::genderChosen(int entry)
{
    main_.setText(Field::Geschlecht, GenderCode(entry));
}

// ---- the cover picture

void RecordEditor::showCover()
{
    // The cover is looked up by the EAN as typed in the field; with none the bundled placeholder
    // shows together with a caption.
    const QImage cover = LoadCover(DataFolder, eanEdit->text());
    const QImage shown = cover.isNull() ? QImage(QStringLiteral(":/pictures/nocover.png")) : cover;
    coverImage->setPixmap(
        QPixmap::fromImage(shown.scaled(coverImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    showCoverCaption(cover.isNull() ? CatalogText(28) : QString());
}

// The caption's panel hides the middle of the picture, so it shows only while there is something to say.
void RecordEditor::showCoverCaption(const QString& caption)
{
    coverLabel->setText(caption);
    coverLabel->setVisible(!caption.isEmpty());
}

void RecordEditor::loadCoverPicture()
{
    const std::optional<QString> picture = dialogs().openFile({CatalogText(106), QStringLiteral("*.jpg|*.jpg")});
    // A cancelled file dialog changes nothing.
    if (!picture)
        return;
    // The record's EAN is used; only when it is empty is the user asked, and a cancelled prompt
    // just shows the cover again.
    std::optional<QString> typed = main_.text(Field::EAN);
    if (typed->isEmpty())
        typed = dialogs().inputBox(QStringLiteral("Quorvel"), CatalogText(105), QString());
    if (!typed) {
        showCover();
        return;
    }
    // The number is cleaned and checked before any file is copied.
    const QString number = CleanNumber(*typed);
    if (!IsValidEan(number)) {
        dialogs().message(CatalogText(22));
        showCover();
        return;
    }
    const CoverSaving saving = CopyCoverFile(*picture, DataFolder, number);
    if (saving == CoverSaving::NotWritten)
        dialogs().message(CatalogText(78) + QLatin1Char('\n') + CoverFilePath(DataFolder, number), Buttons::Ok,
                          Beep::Warning);
    // Only after a saved copy does the record take the cleaned number, for example when the stored
    // EAN had characters CleanNumber removed, so that the field and the file name agree.
    if (saving == CoverSaving::Saved && main_.text(Field::EAN) != number) {
        main_.edit();
        main_.setText(Field::EAN, number);
    }
    // Reloads from the EAN field, which may now hold the new number.
    showCover();
}
