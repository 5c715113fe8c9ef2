// Relabelling of widgets from the text catalogue by their tag.
#pragma once

class QObject;

// Sets the language-dependent texts of one widget or action from its dynamic property "tag" (int):
// captions from text tag + 500, hints from tag + 200, combo box item i from tag + 400 + i.
void RelabelComponent(QObject* component);
// Relabels every tagged widget and action under root; with the application object as root,
// every top-level window and everything under it.
void RelabelOwned(QObject* root);
