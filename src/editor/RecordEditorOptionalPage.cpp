// The record editor's page of optional fields: the page, its rows, and adding, renaming and removing fields.
#include "editor/RecordEditor.h"

#include "dbctrls/DbEdit.h"
#include "editor/RecordEditorPages.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/OptionalFields.h"

#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>

namespace {

// Catalog text numbers for the dialogs of this page; the rename and remove texts serve as menu
// entries and as the tooltip.
constexpr int NewFieldCaption = 432;
constexpr int FieldNamePrompt = 433;
constexpr int RenameFieldText = 191;
constexpr int RemoveFieldText = 192;
constexpr int RemoveFieldQuestion = 193;
constexpr int RemoveAllQuestion = 194;
// Unscaled distance between rows: row k sits at top plus scaled(36) times k, so at scale 1 and 96
// dpi the rows start at 10, 46, 82.
constexpr int RowDistance = 36;

// None gives 0, but AskFieldName returns before asking for a message when there is no problem.
int NameProblemMessage(FieldNameProblem problem)
{
    switch (problem) {
    case FieldNameProblem::Taken:
        return 195;
    case FieldNameProblem::Characters:
        return 196;
    case FieldNameProblem::TooMany:
        return 197;
    case FieldNameProblem::None:
        break;
    }
    return 0;
}

// The name the user gives, or nothing when cancelled, empty or refused (the user is told why).
std::optional<QString> AskFieldName(const Table& table, int caption, const QString& current)
{
    const std::optional<QString> answer =
        dialogs().inputBox(CatalogText(caption), CatalogText(FieldNamePrompt), current);
    // A cancelled prompt becomes an empty name and so nothing.
    const QString name = answer.value_or(QString()).trimmed();
    // An unchanged name returns nothing, so the table is not rebuilt.
    if (name.isEmpty() || name == current)
        return std::nullopt;
    // A new name that differs from the current one only in case passes any problem except
    // Characters; renaming "Ort" to "ORT" is allowed even when the check reports Taken.
    const bool sameField = name.compare(current, Qt::CaseInsensitive) == 0;
    const FieldNameProblem problem = CheckNewFieldName(table, name);
    if (problem == FieldNameProblem::None || (sameField && problem != FieldNameProblem::Characters))
        return name;
    dialogs().message(CatalogText(NameProblemMessage(problem)), Buttons::Ok, Beep::Exclamation);
    return std::nullopt;
}

} // namespace

// The page has no layout, so scaleBy moves and resizes its direct children, the scroll area and
// two buttons, by the factor.
void RecordEditor::buildOptionalPage()
{
    QWidget* p = optionalPage;
    p->setMinimumSize(PageWidth, 470);
    // More rows than the page holds scroll.
    auto* rows = new QScrollArea(p);
    rows->setObjectName(QStringLiteral("optionalScroll"));
    rows->setFrameShape(QFrame::NoFrame);
    // The panel keeps the size showOptionalFields gives it; the area scrolls once that height
    // passes its own.
    rows->setWidgetResizable(false);
    Place(rows, 0, 0, PageWidth, 440);
    optionalPanel = new QWidget;
    optionalPanel->setObjectName(QStringLiteral("optionalPanel"));
    optionalPanel->resize(PageWidth - 20, 440);
    rows->setWidget(optionalPanel);
    addFieldButton = toolButton(p, QStringLiteral("addFieldButton"), 101);
    addFieldButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    removeAllFieldsButton = toolButton(p, QStringLiteral("removeAllFieldsButton"), 102);
    removeAllFieldsButton->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    connect(addFieldButton, &QToolButton::clicked, this, &RecordEditor::addOptionalField);
    connect(removeAllFieldsButton, &QToolButton::clicked, this, &RecordEditor::removeAllOptionalFields);
    // The buttons sit below the scroll area, which ends at 440.
    Place(addFieldButton, 500, 444, 30, 26);
    Place(removeAllFieldsButton, 540, 444, 30, 26);
}

// The rows follow the table's optional fields, which the settings name as well once the database is open.
void RecordEditor::showOptionalFields()
{
    // The panel is not a direct child of the page, so scaleBy does not reach its rows; they are
    // sized here from contentScale_. top is 10 pixels at 96 dpi, 15 at 144 dpi, then scaled.
    const auto scaled = [this](int value) { return qRound(value * contentScale_); };
    const int top = scaled(10 * logicalDpiY() / 96);
    const QStringList names = OptionalFieldNames(main_);
    for (int k = 0; k < names.size(); ++k) {
        const QString labelName = QStringLiteral("NLabel%1").arg(k);
        // Rows are found by name and made only when missing, so repeated calls add no duplicates;
        // the menu's index k picks the field.
        auto* label = optionalPanel->findChild<QLabel*>(labelName, Qt::FindDirectChildrenOnly);
        if (!label) {
            label = new QLabel(optionalPanel);
            label->setObjectName(labelName);
            label->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(label, &QWidget::customContextMenuRequested, this,
                    [this, label, k](const QPoint& at) { optionalFieldMenu(k, label->mapToGlobal(at)); });
        }
        label->setText(names[k]);
        label->setToolTip(CatalogText(RenameFieldText) + QStringLiteral(", ") + CatalogText(RemoveFieldText));
        label->setGeometry(scaled(16), top + scaled(RowDistance) * k, scaled(100), scaled(24));
        const QString editName = QStringLiteral("NEdit%1").arg(k);
        auto* edit = optionalPanel->findChild<DbEdit*>(editName, Qt::FindDirectChildrenOnly);
        if (!edit) {
            edit = boundEdit(optionalPanel, QString());
            edit->setObjectName(editName);
        }
        // Rebound on every call, since the field at row k can change.
        edit->setDataField(names[k]);
        label->setBuddy(edit);
        edit->setGeometry(scaled(130), top + scaled(RowDistance) * k, scaled(430), scaled(24));
        label->show();
        edit->show();
        label->raise();
        edit->raise();
    }
    // For example three rows at scale 1 and 96 dpi need 10 + 108 = 118; the panel still fills at
    // least the scaled height of 440.
    optionalPanel->setMinimumHeight(top + scaled(RowDistance) * int(names.size()));
    optionalPanel->resize(scaled(PageWidth - 20), qMax(optionalPanel->minimumHeight(), scaled(440)));
    orderTabs();
}

void RecordEditor::optionalFieldMenu(int k, const QPoint& at)
{
    QMenu menu(this);
    menu.addAction(CatalogText(RenameFieldText), this, [this, k] { renameOptionalField(k); });
    menu.addAction(CatalogText(RemoveFieldText), this, [this, k] { removeOptionalField(k); });
    menu.exec(at);
}

void RecordEditor::addOptionalField()
{
    if (const std::optional<QString> name = AskFieldName(main_, NewFieldCaption, QString()))
        changeOptionalFields(OptionalFieldPlan::current(main_).adding(*name));
}

void RecordEditor::renameOptionalField(int k)
{
    // An index out of range gives an empty name.
    const QString current = OptionalFieldNames(main_).value(k);
    if (const std::optional<QString> name = AskFieldName(main_, RenameFieldText, current))
        changeOptionalFields(OptionalFieldPlan::current(main_).renaming(k, *name));
}

void RecordEditor::removeOptionalField(int k)
{
    main_.checkBrowseMode(); // a value being typed counts
    const QString name = OptionalFieldNames(main_).value(k);
    const int holding = RecordsWithValue(main_, FirstOptionalField + k);
    if (dialogs().message(CatalogText(RemoveFieldQuestion).arg(name).arg(holding), Buttons::YesNoDefaultNo,
                          Beep::Question)
        == Answer::Yes)
        changeOptionalFields(OptionalFieldPlan::current(main_).removing(k));
}

void RecordEditor::removeAllOptionalFields()
{
    // Only standard fields: nothing to remove.
    if (main_.fieldCount() == StandardFieldCount)
        return;
    main_.checkBrowseMode(); // a value being typed counts
    const int holding = RecordsWithOptionalValues(main_);
    if (dialogs().message(CatalogText(RemoveAllQuestion).arg(holding), Buttons::YesNoDefaultNo, Beep::Question)
        == Answer::Yes)
        changeOptionalFields(OptionalFieldPlan());
}

// The table is rebuilt while the editor stays open; a failure leaves table and settings as they were.
void RecordEditor::changeOptionalFields(const OptionalFieldPlan& plan)
{
    takePendingEdits();
    if (main_.isEditing() && !main_.post())
        return;
    // Counted before the rebuild; the settings writer needs the old number.
    const int previous = main_.fieldCount() - StandardFieldCount;
    // The rows are cleared before the table changes and made again afterwards, also after a
    // failure.
    clearPanel(optionalPanel);
    try {
        RestructureOptionalFields(module_, plan);
        WriteOptionalFieldSettings(SettingsFile(), plan, previous);
    } catch (const std::exception& failure) {
        // The failure is shown, and the page still refreshes from the table as it now stands.
        dialogs().message(QString::fromLocal8Bit(failure.what()), Buttons::Ok, Beep::Warning);
    }
    showOptionalFields();
    rebuildFieldPanel();
    showMovedRecord();
}
