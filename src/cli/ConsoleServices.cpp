// Dialogs for the command line: there is nobody to ask, so messages are printed and questions take their first answer.
#include "cli/ConsoleServices.h"

#include "platform/Settings.h"

// The services in place are saved before this object installs itself, and the destructor puts them
// back, so instances nest like scopes.
ConsoleServices::ConsoleServices(QTextStream& messages)
    : messages_(messages)
    , previous_(services())
{
    services() = Services{this, this, this, this};
    // A failed settings write becomes one line on the messages stream.
    SetSettingsWriteFailureHandler([this](const QString& message) { messages_ << message << Qt::endl; });
}

ConsoleServices::~ConsoleServices()
{
    // The handler is cleared before the object dies because its lambda captures this.
    SetSettingsWriteFailureHandler({});
    services() = previous_;
}

void ConsoleServices::beep(Beep) {}

Answer ConsoleServices::message(const QString& text, Buttons buttons, Beep, const QString&)
{
    // Newlines become spaces so that each message stays on one line.
    messages_ << QString(text).replace(u'\n', u' ') << Qt::endl;
    // The first button is taken as the answer: Ok for Ok or OkCancel, Yes for every other choice.
    return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}

std::optional<QString> ConsoleServices::inputBox(const QString&, const QString&, const QString& value)
{
    // The proposed value is accepted unchanged.
    return value;
}

std::optional<FontChoice> ConsoleServices::chooseFont(const FontChoice&)
{
    return std::nullopt;
}

std::optional<QString> ConsoleServices::openFile(const FileRequest&)
{
    return std::nullopt;
}

std::optional<QString> ConsoleServices::saveFile(const FileRequest&)
{
    return std::nullopt;
}

void ConsoleServices::play(const QString&) {}

QString ConsoleServices::openDocument(const QString& target)
{
    return QStringLiteral("No desktop to open %1").arg(target);
}

// The clipboard lives only in this object, so text set here is lost when it is destroyed.
QString ConsoleServices::text()
{
    return clipboardText_;
}

void ConsoleServices::setText(const QString& text)
{
    clipboardText_ = text;
}
