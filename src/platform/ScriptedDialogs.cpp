// Scripted dialogs for tests.
#include "platform/ScriptedDialogs.h"

// Gives the lowercase name that a "beep" call stores as its detail, so tests compare plain strings
// such as "warning".
static QString beepName(Beep kind)
{
    switch (kind) {
    case Beep::None:
        return QStringLiteral("none");
    case Beep::Question:
        return QStringLiteral("question");
    case Beep::Information:
        return QStringLiteral("information");
    case Beep::Warning:
        return QStringLiteral("warning");
    case Beep::Exclamation:
        return QStringLiteral("exclamation");
    }
    // Reached only for a value outside the named enumerators, and records an empty detail.
    return {};
}

// Hands out queued answers oldest first. An empty queue yields the fallback, so a dialog the test
// did not script behaves as if given its default answer.
template <typename T>
static T takeFront(std::deque<T>& queue, T fallback)
{
    if (queue.empty())
        return fallback;
    // The front is copied before pop_front, which would destroy the element it refers to.
    T value = queue.front();
    queue.pop_front();
    return value;
}

// previous_ is read from services() before the body overwrites it. Nested instances must be
// destroyed in reverse order of creation, or services() is left pointing at one already gone.
ScriptedServices::ScriptedServices()
    : previous_(services())
{
    // The same object fills all four roles, so every dialog, sound, shell and clipboard call lands
    // here.
    services() = Services{this, this, this, this};
}

ScriptedServices::~ScriptedServices()
{
    services() = previous_;
}

// Keeps call order, so messages() lists texts in the order they were shown.
QStringList ScriptedServices::textsOf(const QString& kind) const
{
    QStringList result;
    for (const Call& call : calls)
        if (call.kind == kind)
            result << call.text;
    return result;
}

QStringList ScriptedServices::messages() const
{
    return textsOf(QStringLiteral("message"));
}
QStringList ScriptedServices::openedDocuments() const
{
    return textsOf(QStringLiteral("openDocument"));
}
QStringList ScriptedServices::soundsPlayed() const
{
    return textsOf(QStringLiteral("sound"));
}

void ScriptedServices::beep(Beep kind)
{
    calls << Call{QStringLiteral("beep"), {}, beepName(kind)};
}

Answer ScriptedServices::message(const QString& text, Buttons buttons, Beep kind, const QString& caption)
{
    // A message with a sound records a "beep" call first, then the "message" call.
    if (kind != Beep::None)
        beep(kind);
    calls << Call{QStringLiteral("message"), text, caption, buttons};
    // Ok and OkCancel default to Ok; every other button set, such as YesNo, defaults to Yes.
    const Answer fallback = (buttons == Buttons::Ok || buttons == Buttons::OkCancel) ? Answer::Ok : Answer::Yes;
    return takeFront(answers, fallback);
}

std::optional<QString> ScriptedServices::inputBox(const QString& caption, const QString& prompt, const QString&)
{
    // The preset value is neither recorded nor used.
    calls << Call{QStringLiteral("input"), prompt, caption};
    return takeFront(inputs, std::optional<QString>());
}

std::optional<QString> ScriptedServices::nextFile(const QString& kind, const FileRequest& request)
{
    // Recorded as kind "open" or "save", with the dialog title as text and the filter as detail.
    calls << Call{kind, request.title, request.filter};
    return takeFront(files, std::optional<QString>());
}

std::optional<QString> ScriptedServices::openFile(const FileRequest& request)
{
    return nextFile(QStringLiteral("open"), request);
}
std::optional<QString> ScriptedServices::saveFile(const FileRequest& request)
{
    return nextFile(QStringLiteral("save"), request);
}

void ScriptedServices::play(const QString& name)
{
    calls << Call{QStringLiteral("sound"), name, {}};
}

QString ScriptedServices::openDocument(const QString& target)
{
    calls << Call{QStringLiteral("openDocument"), target, {}};
    // Returns whatever the test stored, every time; the queue-free answer is not consumed.
    return openDocumentError;
}

QString ScriptedServices::text()
{
    return clipboardText;
}
// Clipboard reads and writes are not recorded in calls.
void ScriptedServices::setText(const QString& text)
{
    clipboardText = text;
}

std::optional<FontChoice> ScriptedServices::chooseFont(const FontChoice& preset)
{
    // QColor::name gives the colour as "#rrggbb".
    calls << Call{QStringLiteral("font"), preset.font.family(), preset.colour.name()};
    return takeFront(fonts, std::optional<FontChoice>());
}
