// Scripted dialogs, sounds, shell and clipboard for tests: answers are queued in advance, every call is recorded.
#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QStringList>
#include <deque>

class ScriptedServices : public Dialogs, public SoundPlayer, public Shell, public Clipboard {
public:
    struct Call {
        QString kind;                  // "beep", "message", "input", "open", "save", "font", "sound", "openDocument"
        QString text;                  // message text, prompt, dialog title, sound name or target
        QString detail;                // caption, filter or beep kind
        Buttons buttons = Buttons::Ok; // of a message
    };

    // Installs this object as every service and restores the previous ones when destroyed.
    ScriptedServices();
    ~ScriptedServices() override;

    std::deque<Answer> answers;                  // message answers; Ok/Yes when empty
    std::deque<std::optional<QString>> inputs;   // input box answers; cancel when empty
    std::deque<std::optional<QString>> files;    // open/save dialog answers; cancel when empty
    std::deque<std::optional<FontChoice>> fonts; // font dialog answers; cancel when empty
    QString openDocumentError;                   // what openDocument answers
    QString clipboardText;
    QList<Call> calls;

    QStringList messages() const; // the texts of every message shown, in order
    QStringList openedDocuments() const;
    QStringList soundsPlayed() const;

    void beep(Beep kind) override;
    Answer message(const QString& text, Buttons buttons, Beep kind, const QString& caption) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& value) override;
    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<QString> saveFile(const FileRequest& request) override;
    std::optional<FontChoice> chooseFont(const FontChoice& preset) override;
    void play(const QString& name) override;
    QString openDocument(const QString& target) override;
    QString text() override;
    void setText(const QString& text) override;

private:
    QStringList textsOf(const QString& kind) const;
    std::optional<QString> nextFile(const QString& kind, const FileRequest& request);
    Services previous_;
};
