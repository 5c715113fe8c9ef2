// The interfaces through which the program talks to the user and the desktop: messages, inputs, files, sounds, shell,
// clipboard.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <optional>

enum class Beep { None, Question, Information, Warning, Exclamation };
// YesNoDefaultNo asks a question whose Yes deletes or overwrites: Enter, Esc and closing the box answer No.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo };
enum class Answer { Ok, Cancel, Yes, No };

// A file dialog's request; the filter is in the "description|pattern|description|pattern" form.
struct FileRequest {
    QString title;
    QString filter;
    QString defaultExtension;
    QString fileName;
    QString folder;
    bool mustExist = false;
};

// What the font dialog gives: the font (name, size, style) and the colour of the text.
struct FontChoice {
    QFont font;
    QColor colour;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void beep(Beep kind) = 0;
    // Sounds the beep of the kind, then shows the message and returns the button pressed.
    virtual Answer message(const QString& text, Buttons buttons = Buttons::Ok, Beep kind = Beep::None,
                           const QString& caption = {}) = 0;
    // Empty when the user cancels.
    virtual std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& value) = 0;
    virtual std::optional<QString> openFile(const FileRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileRequest& request) = 0;
    // A font dialog with a colour, preset with the choice; empty when the user cancels.
    virtual std::optional<FontChoice> chooseFont(const FontChoice& preset) = 0;
};

// A message that a rule returns for the window to show, with the beep it is shown with.
struct Notice {
    QString text;
    Beep beep = Beep::Warning;
    bool operator==(const Notice&) const = default;
};

// Shows each notice in a message box of its own, in order.
void ShowNotices(const QList<Notice>& notices);

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays the named wave resource asynchronously, replacing a sound still playing.
    virtual void play(const QString& name) = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file, folder or address with the desktop's program for it; returns an error text, empty on success.
    virtual QString openDocument(const QString& target) = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual QString text() = 0;
    virtual void setText(const QString& text) = 0;
};

// The process-wide implementations; the program installs the Qt ones at start, tests install scripted ones.
struct Services {
    Dialogs* dialogs = nullptr;
    SoundPlayer* sound = nullptr;
    Shell* shell = nullptr;
    Clipboard* clipboard = nullptr;
};

Services& services();
Dialogs& dialogs();
SoundPlayer& sound();
Shell& shell();
Clipboard& clipboard();
