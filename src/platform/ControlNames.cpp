// Names for assistive technology and keys shown in tooltips, for the controls of a window.
#include "platform/ControlNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLabel>
#include <QRegularExpression>

namespace {

// Only a label among the parent's direct children counts; a label elsewhere in the window that
// names the control is not found.
bool NamedByLabel(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return false;
    for (const QLabel* label : parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->buddy() == control)
            return true;
    return false;
}

} // namespace

void NameControls(QWidget* window)
{
    static const QRegularExpression trailingDots(QStringLiteral("\\s*(\\.\\.\\.|\u2026)$"));
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QString tip = control->toolTip();
        auto* button = qobject_cast<QAbstractButton*>(control);
        // Labels are skipped. A control other than a button keeps the name its label gives it,
        // while a button with a tooltip is always named after it.
        if (tip.isEmpty() || qobject_cast<QLabel*>(control) || (!button && NamedByLabel(control)))
            continue;
        control->setAccessibleName(QString(tip).remove(trailingDots));
        const QString key = button ? button->shortcut().toString(QKeySequence::NativeText) : QString();
        // The ending check keeps repeated calls from adding the key twice: "Close (Ctrl+W)" stays
        // as it is.
        if (!key.isEmpty() && !tip.endsWith(QStringLiteral("(%1)").arg(key)))
            button->setToolTip(QStringLiteral("%1 (%2)").arg(tip, key));
    }
    // Each "&" not followed by another "&" is removed, so "&Sources" gives "Sources" and "a&&b"
    // gives "a&b".
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (auto* list = qobject_cast<QAbstractItemView*>(label->buddy()))
            list->setAccessibleName(QString(label->text()).remove(QRegularExpression(QStringLiteral("&(?!&)"))));
}
