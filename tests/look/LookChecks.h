// What a user sees wrong in a shown window: texts that do not fit or are set small, texts that cannot be read on
// their background, texts of another language, and commands that share an access key or a caption.
#pragma once

#include <QStringList>

class QWidget;

// Each check returns one line per fault, starting with the widget's object path.

// Labels, buttons and check boxes whose text is wider or higher than the widget's contents at its font, shows
// nothing of a caption, is shortened with an ellipsis without a tooltip that carries it, or is set more than two
// points smaller than the window's font.
QStringList TextsThatDoNotFit(QWidget* window);
// Texts whose contrast ratio with the background they are drawn on is under 4.5: labels and buttons against the
// window as drawn, edits and lists against their base, alternate rows and selection included.
QStringList UnreadableTexts(QWidget* window);
// Visible texts that are a catalogue entry of another language and none of the interface language.
QStringList TextsInOtherLanguages(QWidget* window, int language);
// Commands shown together that share an access key, or buttons that share a caption.
QStringList SharedAccessKeys(QWidget* window);

// The widget's place in its window: object names, or class names where a widget has none, from the window down.
QString ObjectPath(const QWidget* widget);
