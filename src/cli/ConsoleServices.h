// Services for the command line: messages, the settings file's failure among them, are printed; questions answered Yes.
#pragma once

#include "platform/Dialogs.h"

#include <QTextStream>

class ConsoleServices : public Dialogs, public SoundPlayer, public Shell, public Clipboard {
public:
    // Installs this object as every service and restores the previous ones when destroyed.
    explicit ConsoleServices(QTextStream& messages);
    ~ConsoleServices() override;

    void beep(Beep kind) override;
    Answer message(const QString& text, Buttons buttons, Beep kind, const QString& caption) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& value) override;
    std::optional<FontChoice> chooseFont(const FontChoice& preset) override;
    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<QString> saveFile(const FileRequest& request) override;
    void play(const QString& name) override;
    QString openDocument(const QString& target) override;
    QString text() override;
    void setText(const QString& text) override;

private:
    QTextStream& messages_;
    QString clipboardText_;
    Services previous_;
};
