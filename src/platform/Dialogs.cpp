// The process-wide registry of the dialog, sound, shell and clipboard implementations.
#include "platform/Dialogs.h"

#include <QtGlobal>

// Created on first use, with every pointer null until the program sets it.
Services& services()
{
    static Services instance;
    return instance;
}

template <typename T>
static T& installed(T* service, const char* what)
{
    // qFatal ends the process, so no caller ever gets a null service; the message names the
    // missing one.
    if (!service)
        qFatal("No %s implementation installed", what);
    return *service;
}

Dialogs& dialogs()
{
    return installed(services().dialogs, "dialogs");
}
SoundPlayer& sound()
{
    return installed(services().sound, "sound");
}
Shell& shell()
{
    return installed(services().shell, "shell");
}
Clipboard& clipboard()
{
    return installed(services().clipboard, "clipboard");
}

void ShowNotices(const QList<Notice>& notices)
{
    // Each notice shows with Ok only and its own beep; the answer is ignored.
    for (const Notice& notice : notices)
        dialogs().message(notice.text, Buttons::Ok, notice.beep);
}
