// Names for assistive technology and keys shown in tooltips, for the buttons of a window.
#include "platform/ButtonNames.h"

#include <QAbstractButton>
#include <QRegularExpression>

void NameButtonsAfterToolTips(QWidget* window)
{
    static const QRegularExpression trailingDots(QStringLiteral("\\s*(\\.\\.\\.|\u2026)$"));
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QString tip = button->toolTip();
        if (tip.isEmpty())
            continue;
        button->setAccessibleName(QString(tip).remove(trailingDots));
        if (!button->shortcut().isEmpty())
            button->setToolTip(
                QStringLiteral("%1 (%2)").arg(tip, button->shortcut().toString(QKeySequence::NativeText)));
    }
}
