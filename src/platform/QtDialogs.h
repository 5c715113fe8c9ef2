// The Qt implementations of dialogs, sounds, shell and clipboard.
#pragma once

#include "platform/Dialogs.h"

#include <QPointer>

class QSoundEffect;

class QtServices : public Dialogs, public SoundPlayer, public Shell, public Clipboard {
public:
    // Installs the one process-wide instance as every service; call once the application object exists.
    static void install();

    void beep(Beep kind) override;
    Answer message(const QString& text, Buttons buttons, Beep kind, const QString& caption) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& value) override;
    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<QString> saveFile(const FileRequest& request) override;
    std::optional<FontChoice> chooseFont(const FontChoice& preset) override;
    // Plays the resource ":/sounds/<name>.wav"; nothing when it or an audio output is missing.
    void play(const QString& name) override;
    QString openDocument(const QString& target) override;
    QString text() override;
    void setText(const QString& text) override;

private:
    // Owned by the application, so it goes before the application does.
    QPointer<QSoundEffect> effect_;
};
