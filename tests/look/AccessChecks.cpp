// What a user without a mouse or with a screen reader meets in a shown window: inputs and buttons without a name,
// controls that share a name, controls Tab does not reach or does not leave, and commands without a key.
#include "AccessChecks.h"
#include "LookChecks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

// The inner edit of a combo box or date edit is announced and reached through its owner.
bool InsideCompound(const QWidget* widget, const QWidget* window)
{
    // The walk starts at the parent and stops before the window, so a combo box or spin box that
    // is itself a control is not counted as inside one; only widgets below it are.
    for (const QWidget* owner = widget->parentWidget(); owner && owner != window; owner = owner->parentWidget())
        if (qobject_cast<const QComboBox*>(owner) || qobject_cast<const QAbstractSpinBox*>(owner))
            return true;
    return false;
}

// The controls a user works with: shown and enabled, taking the focus by Tab, not part of another control.
QList<QWidget*> Controls(QWidget* window)
{
    QList<QWidget*> controls;
    // findChildren also returns widgets of child windows, and the window() test leaves those out.
    // A widget with a focus proxy is left out because the proxy takes the focus for it. TabTraps
    // starts from the first control in this list.
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->isVisible() && widget->isEnabled() && widget->window() == window
            && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && !InsideCompound(widget, window))
            controls << widget;
    return controls;
}

bool IsInput(const QWidget* widget)
{
    // Edits, combo boxes, spin and date edits, sliders and item views hold a value, so a screen
    // reader needs a name to announce them. Callers test buttons separately.
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
           || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QTextEdit*>(widget)
           || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSlider*>(widget)
           || qobject_cast<const QAbstractItemView*>(widget);
}

QString AccessibleName(QWidget* widget)
{
    // A widget with no accessible interface gets an empty name and so counts as unnamed. The
    // trimming makes a name of spaces count as empty too.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

QAccessible::Role AccessibleRole(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    // Widgets without an interface all get NoRole, so they share one role in ControlsSharingAName.
    return face ? face->role() : QAccessible::NoRole;
}

// Tab enters a group of radio buttons once, at the checked one; the arrows move within it.
bool ReachedAsGroup(const QWidget* control, const QSet<QWidget*>& reached)
{
    // Only auto-exclusive radio buttons form a group that Tab enters once; any other button has to
    // be reached on its own.
    const auto* radio = qobject_cast<const QRadioButton*>(control);
    if (!radio || !radio->autoExclusive())
        return false;
    // Any reached radio button with the same parent stands for the whole group. For example, with
    // buttons A, B and C in one box and B checked, Tab reaches only B, and A and C pass because B
    // is in reached.
    for (QWidget* other : reached)
        if (qobject_cast<QRadioButton*>(other) && other->parentWidget() == control->parentWidget())
            return true;
    return false;
}

} // namespace

QStringList UnnamedControls(QWidget* window)
{
    // Only inputs and buttons must have a name; labels and other focusable widgets are not
    // checked.
    QStringList faults;
    for (QWidget* widget : Controls(window))
        if ((IsInput(widget) || qobject_cast<QAbstractButton*>(widget)) && AccessibleName(widget).isEmpty())
            faults << ObjectPath(widget) + QStringLiteral(": has no name");
    return faults;
}

QStringList ControlsSharingAName(QWidget* window)
{
    QStringList faults;
    // The key is role plus name, so a button and an edit that are both named "Title" do not clash.
    // The first widget with a key is kept as its owner, and each later widget with that key is
    // reported against it.
    QHash<std::pair<int, QString>, QWidget*> owners;
    for (QWidget* widget : Controls(window)) {
        const QString name = AccessibleName(widget);
        // Controls without a name are left to UnnamedControls, and tab bars are left out of this
        // check.
        if (name.isEmpty() || qobject_cast<QTabBar*>(widget))
            continue;
        const std::pair<int, QString> key{int(AccessibleRole(widget)), name};
        // value() gives nullptr for a key not yet seen, which sends the widget to the else branch.
        if (QWidget* owner = owners.value(key))
            faults << ObjectPath(widget) + QStringLiteral(" \"%1\": named as %2").arg(name, ObjectPath(owner));
        else
            owners.insert(key, widget);
    }
    return faults;
}

QStringList TabTraps(QWidget* window)
{
    const QList<QWidget*> controls = Controls(window);
    // A window with no controls has nothing to reach, so it has no faults.
    if (controls.isEmpty())
        return {};
    // Focus and Tab handling need the window to be active. When it cannot be made active, the
    // check reports one fault instead of judging Tab.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return {ObjectPath(window) + QStringLiteral(": cannot be made the active window")};
    QWidget* first = controls.first();
    // setFocus need not leave the focus on first, so the widget that actually has the focus is
    // used as the start and as the first reached control.
    first->setFocus(Qt::TabFocusReason);
    QSet<QWidget*> reached{QApplication::focusWidget()};
    QWidget* start = QApplication::focusWidget();
    // The limit is three presses per control; for example, five controls give at most 15 presses.
    // A cycle through every control returns to the start well before that, so running out means
    // the focus is held or circles without coming back.
    for (qsizetype presses = 0; presses < 3 * controls.size(); ++presses) {
        QWidget* focused = QApplication::focusWidget();
        // A null focus after a press means Tab has moved the focus out of every widget.
        if (!focused)
            return {ObjectPath(window) + QStringLiteral(": Tab leaves no control with the focus")};
        // The key goes to the focused widget, as a user's key press would.
        QTest::keyClick(focused, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // Coming back to the start ends the round. Only then are unreached controls listed; a loop
        // that never returns is reported only through the holder below.
        if (now == start) {
            QStringList faults;
            for (QWidget* control : controls)
                if (!reached.contains(control) && !ReachedAsGroup(control, reached))
                    faults << ObjectPath(control) + QStringLiteral(": Tab never reaches it");
            return faults;
        }
        // reached may also collect widgets that are not in controls; only which controls it
        // contains matters.
        reached.insert(now);
    }
    // The holder is whoever has the focus after the last press; the window's path is used when
    // nothing holds it.
    QWidget* holder = QApplication::focusWidget();
    return {(holder ? ObjectPath(holder) : ObjectPath(window))
            + QStringLiteral(": Tab does not come back to the first control")};
}

QStringList CommandsWithoutKeys(QWidget* window)
{
    QStringList faults;
    // Only push and tool buttons count as commands here; check boxes, radio buttons and other
    // controls are skipped.
    for (QWidget* widget : Controls(window)) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!qobject_cast<QPushButton*>(widget) && !qobject_cast<QToolButton*>(widget))
            continue;
        const auto* tool = qobject_cast<QToolButton*>(widget);
        // A tool button may carry its shortcut on its default action rather than on itself.
        const bool actionKey = tool && tool->defaultAction() && !tool->defaultAction()->shortcut().isEmpty();
        // QKeySequence::mnemonic gives the Alt key that an "&" in the caption marks, and is empty
        // when the caption marks none.
        if (QKeySequence::mnemonic(button->text()).isEmpty() && button->shortcut().isEmpty() && !actionKey)
            faults << ObjectPath(button) + QStringLiteral(" \"%1\": has no access key or shortcut").arg(button->text());
    }
    return faults;
}
