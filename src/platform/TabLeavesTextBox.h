// Multi-line boxes hand Tab on to the next control like every other field; Ctrl+Tab types the tab character.
#pragma once

class QPlainTextEdit;
class QTextEdit;

void LetTabLeave(QTextEdit* edit);
void LetTabLeave(QPlainTextEdit* edit);
