// Multi-line boxes hand Tab on to the next control like every other field; Ctrl+Tab types the tab character.
#include "platform/TabLeavesTextBox.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <functional>

namespace {

class CtrlTabTypesTab : public QObject {
public:
    CtrlTabTypesTab(QObject* edit, std::function<void()> typeTab)
        : QObject(edit)
        , typeTab_(std::move(typeTab))
    {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
            return false;
        // Claimed before any shortcut (a page switch of the window) can take it.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            typeTab_();
        return true;
    }

private:
    std::function<void()> typeTab_;
};

} // namespace

namespace {

template <class Edit>
void LetTabLeaveFrom(Edit* edit)
{
    edit->setTabChangesFocus(true);
    edit->installEventFilter(new CtrlTabTypesTab(edit, [edit] { edit->insertPlainText(QStringLiteral("\t")); }));
}

} // namespace

void LetTabLeave(QTextEdit* edit)
{
    LetTabLeaveFrom(edit);
}

void LetTabLeave(QPlainTextEdit* edit)
{
    LetTabLeaveFrom(edit);
}
