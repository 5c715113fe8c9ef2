// Relabelling of widgets from the text catalogue by their tag.
#include "store/Relabel.h"

#include "store/Catalog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>

namespace {

// The catalogue offsets added to a tag to find a caption, a hint and the first combo box item.
constexpr int CaptionBase = 500;
constexpr int HintBase = 200;
constexpr int ItemBase = 400;

int TagOf(const QObject* object)
{
    // A missing tag property converts to 0, which callers treat as untagged.
    return object->property("tag").toInt();
}

QString Caption(int tag)
{
    return CatalogText(tag + CaptionBase);
}

QString Hint(int tag)
{
    return CatalogText(tag + HintBase);
}

// A page of a tab widget sits in the tab widget's internal stack.
QTabWidget* TabWidgetOfPage(const QWidget* widget)
{
    // The parent must be a stack whose own parent is a tab widget, and indexOf confirms that the
    // widget really is one of its pages.
    const auto* stack = qobject_cast<const QStackedWidget*>(widget->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(widget) >= 0 ? tabs : nullptr;
}

// A tool box wraps each page in a scroll area, so the tool box is a further ancestor.
QToolBox* ToolBoxOfPage(const QWidget* widget)
{
    // The search stops at the nearest tool box ancestor. If the widget is not one of that box's
    // pages, the result is null even when a box further up exists.
    for (QWidget* ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto* box = qobject_cast<QToolBox*>(ancestor))
            return box->indexOf(widget) >= 0 ? box : nullptr;
    return nullptr;
}

void RelabelWidget(QWidget* widget, int tag)
{
    // Order matters here. QToolButton is a QAbstractButton, so icon-only tool buttons are tested
    // first and get a hint; other tool buttons fall through to the caption branch.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(Caption(tag));
    } else if (auto* tool = qobject_cast<QToolButton*>(widget);
               tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly) {
        tool->setToolTip(Hint(tag));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // Radio buttons belong to groups whose windows set their texts themselves.
        if (!qobject_cast<QRadioButton*>(button))
            button->setText(Caption(tag));
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setToolTip(Hint(tag));
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(Caption(tag));
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        menu->setTitle(Caption(tag));
    } else if (QTabWidget* tabs = TabWidgetOfPage(widget)) {
        tabs->setTabText(tabs->indexOf(widget), Caption(tag));
    } else if (QToolBox* box = ToolBoxOfPage(widget)) {
        box->setItemText(box->indexOf(widget), Caption(tag));
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Item i reads text tag + 400 + i: with tag 7, item 2 reads text 409.
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemText(i, CatalogText(tag + ItemBase + i));
    }
}

void RelabelTagged(QObject* object)
{
    // Objects with tag 0 are left alone.
    if (TagOf(object) != 0)
        RelabelComponent(object);
}

} // namespace

void RelabelComponent(QObject* component)
{
    const int tag = TagOf(component);
    // An action gets both a caption and a hint.
    if (auto* action = qobject_cast<QAction*>(component)) {
        action->setText(Caption(tag));
        action->setToolTip(Hint(tag));
    } else if (auto* widget = qobject_cast<QWidget*>(component)) {
        RelabelWidget(widget, tag);
    }
}

void RelabelOwned(QObject* root)
{
    // With the application as root, each parentless top-level window is relabelled along with all
    // of its descendants.
    if (qobject_cast<QCoreApplication*>(root)) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->parent())
                continue;
            RelabelTagged(window);
            RelabelOwned(window);
        }
        return;
    }
    // findChildren searches recursively, so every descendant is covered. The root itself is not
    // relabelled.
    for (QObject* object : root->findChildren<QObject*>())
        RelabelTagged(object);
}
