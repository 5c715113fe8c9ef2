// The record editor's fitting to the window: captions of every length, scaling to the screen, pages kept whole.
#include "editor/RecordEditor.h"

#include "dbctrls/DbEdit.h"
#include "editor/CaptionFit.h"
#include "editor/EditorRules.h"
#include "platform/ScreenRules.h"
#include "store/Catalog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

// Captions differ in length between the languages: the rows of fixed controls make room for them.
void RecordEditor::arrangeCaptions()
{
    const std::pair<QLabel*, QString> fixed[] = {
        {keyLabel, CatalogText(526)},     {yearLabel, CatalogText(528)},
        {noteLabel, CatalogText(527)},    {annotationLabel, UnbrokenCaption(CatalogText(532))},
        {urlLabel, CatalogText(533)},     {eanLabel, QStringLiteral("EAN")},
        {isbnLabel, CatalogText(59)},     {issnLabel, CatalogText(60)},
        {keywordsLabel, CatalogText(614)}};
    for (const auto& [label, caption] : fixed)
        FitCaption(label, caption);
    const QRect code = filingCodeEdit->geometry();
    const int codeWidth =
        filingCodeLabel->sizeHint().width() + 6; // room for fonts that grow a little more than the scale
    filingCodeLabel->setGeometry(code.x() - 8 - codeWidth, code.y(), codeWidth, code.height());
    const QRect note = noteEdit->geometry();
    noteEdit->setGeometry(note.x(), note.y(), filingCodeLabel->x() - 10 - note.x(), note.height());
    const QRect list = listViewButton->geometry();
    const int listWidth = qMax(list.width(), listViewButton->sizeHint().width());
    listViewButton->setGeometry(list.right() + 1 - listWidth, list.y(), listWidth, list.height());
    placeToolBar();
}

void RecordEditor::placeToolBar()
{
    abstractToolBar->adjustSize();
    abstractToolBar->move(qRound(abstractPage->minimumWidth() / 2.0 - abstractToolBar->width() / 2.0),
                          abstractEdit->y() + abstractEdit->height() + 10);
}

void RecordEditor::fitToScreen(const QSize& screen, const QSize& available)
{
    if (EditorNeedsSizing(screen)) {
        const QSize basis = EditorBasis(screen);
        resize(EditorOuterSize(basis, size(), QSize(0, 0))); // not shown yet, the window has no frame
        scaleBy(EditorContentScale(basis));
    }
    keepPagesWhole(available);
    resize(size().boundedTo(available).expandedTo(minimumSize()));
}

// Grows or shrinks the contents as a whole: places, sizes, fonts and the field panel's layout values.
void RecordEditor::scaleBy(double factor)
{
    const auto scaled = [factor](int value) { return value >= QWIDGETSIZE_MAX ? value : qRound(value * factor); };
    const auto scaledSize = [&](QSize size) { return QSize(scaled(size.width()), scaled(size.height())); };
    setFont(ScaledFont(font(), factor));
    abstractEdit->setFont(ScaledFont(abstractEdit->font(), factor));
    for (QWidget* page : allPages()) {
        page->setMinimumSize(scaledSize(page->minimumSize()));
        QLayout* layout = page->layout();
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            const QMargins m = grid->contentsMargins();
            grid->setContentsMargins(scaled(m.left()), scaled(m.top()), scaled(m.right()), scaled(m.bottom()));
            grid->setHorizontalSpacing(scaled(grid->horizontalSpacing()));
            grid->setVerticalSpacing(scaled(grid->verticalSpacing()));
        }
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (layout) {
                child->setMinimumSize(scaledSize(child->minimumSize()));
                child->setMaximumSize(scaledSize(child->maximumSize()));
            } else {
                const QRect r = child->geometry();
                child->setGeometry(scaled(r.x()), scaled(r.y()), scaled(r.width()), scaled(r.height()));
            }
        }
    }
    bottomBar->setFixedHeight(scaled(bottomBar->minimumHeight()));
    recordCounter->setFixedWidth(scaled(recordCounter->minimumWidth()));
    abstractToolBar->setIconSize(scaledSize(abstractToolBar->iconSize()));
    arrangeCaptions();
    metrics_ = {scaled(metrics_.rowHeight), scaled(metrics_.editWidth), scaled(metrics_.labelWidth)};
    contentScale_ *= factor;
    showOptionalFields();
}

// The pages scroll only where the available area cannot hold them whole.
void RecordEditor::keepPagesWhole(const QSize& available)
{
    ensurePolished(); // the theme's style sheet changes the sizes the controls ask for
    QSize need(0, 0);
    for (QWidget* page : allPages()) {
        // A page out of sight keeps the sizes its controls asked for before the scaling and the relabelling.
        for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            control->updateGeometry();
        need = need.expandedTo(page->minimumSize()).expandedTo(page->minimumSizeHint());
    }
    const QList<QScrollArea*> areas = pages->findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly);
    for (QScrollArea* area : areas)
        area->setMinimumSize(need + QSize(2 * area->frameWidth(), 2 * area->frameWidth()));
    layout()->invalidate();
    const QSize excess = (layout()->minimumSize() - available).expandedTo(QSize(0, 0));
    for (QScrollArea* area : areas)
        area->setMinimumSize((area->minimumSize() - excess).expandedTo(QSize(0, 0)));
    layout()->activate();
}
