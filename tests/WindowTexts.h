// What a window shows a user as text, and which of those texts belong to another language of the catalogue.
#pragma once

#include "store/Catalog.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QStringList>
#include <QTabBar>
#include <QToolBox>
#include <QWidget>

// The texts a widget shows: a label's, a button's, a group box's title, tabs, tool box pages and list entries.
inline QStringList TextsOf(QWidget* widget)
{
    QStringList texts;
    if (auto* label = qobject_cast<QLabel*>(widget))
        texts << label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        texts << button->text();
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        texts << group->title();
    else if (auto* tabs = qobject_cast<QTabBar*>(widget))
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    else if (auto* box = qobject_cast<QToolBox*>(widget))
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
    else if (auto* list = qobject_cast<QListWidget*>(widget))
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
    return texts;
}

// The window's title and the texts of its visible labels, buttons, group boxes, tabs, tool box pages and list entries.
inline QStringList VisibleTexts(QWidget* window)
{
    QStringList texts{window->windowTitle()};
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->window() == window && widget->isVisibleTo(window))
            texts << TextsOf(widget);
    return texts;
}

// The texts, access keys left out, that are a catalogue entry of another language and none of the given language
// (0 German, 1000 English, 2000 French, 3000 Spanish).
inline QStringList TextsOfOtherLanguages(const QStringList& texts, int language)
{
    constexpr int Numbers = 1000;
    QSet<QString> own;
    QSet<QString> other;
    for (int offset = 0; offset <= 3000; offset += 1000)
        for (int n = 1; n < Numbers; ++n) {
            const QString entry = CatalogEntry(offset + n).remove(QLatin1Char('&'));
            if (!entry.isEmpty())
                (offset == language ? own : other).insert(entry);
        }
    QStringList foreign;
    for (const QString& text : texts) {
        const QString plain = QString(text).remove(QLatin1Char('&'));
        if (other.contains(plain) && !own.contains(plain))
            foreign << plain;
    }
    return foreign;
}
