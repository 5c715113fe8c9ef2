// The Qt implementations of dialogs, sounds, shell and clipboard.
#include "platform/QtDialogs.h"

#include "platform/FileFilter.h"
#include "platform/FontColourDialog.h"
#include "platform/ShellErrors.h"

#include <QApplication>
#include <QAudioDevice>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMediaDevices>
#include <QMessageBox>
#include <QSoundEffect>
#include <QUrl>
#include <limits>

// Windows that had the focus, the latest last; a box closed a moment ago leaves the window below it here.
static QList<QPointer<QWidget>>& focusedWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

static void rememberFocusedWindow(QWidget* now)
{
    if (!now)
        return;
    QList<QPointer<QWidget>>& windows = focusedWindows();
    windows.removeIf([](const QPointer<QWidget>& window) { return window.isNull(); });
    windows.removeAll(now->window());
    windows.append(now->window());
}

// The window that asks: the active one, else the innermost modal one, else the last focused one still shown.
// Right after a box closes no window is active; a box without a parent would then be a window of its own, and
// its close could end the application.
static QWidget* askingWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    const QList<QPointer<QWidget>>& windows = focusedWindows();
    for (auto window = windows.crbegin(); window != windows.crend(); ++window)
        if (*window && (*window)->isVisible())
            return *window;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            return window;
    return nullptr;
}

void QtServices::install()
{
    static QtServices instance;
    services() = Services{&instance, &instance, &instance, &instance};
    QObject::connect(qApp, &QApplication::focusChanged, qApp,
                     [](QWidget*, QWidget* now) { rememberFocusedWindow(now); });
}

void QtServices::beep(Beep kind)
{
    // The desktop has one beep for every kind.
    if (kind != Beep::None)
        QApplication::beep();
}

static QMessageBox::Icon iconOf(Beep kind)
{
    switch (kind) {
    case Beep::None:
        return QMessageBox::NoIcon;
    case Beep::Question:
        return QMessageBox::Question;
    case Beep::Information:
        return QMessageBox::Information;
    case Beep::Warning:
    case Beep::Exclamation:
        return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

static QMessageBox::StandardButtons buttonsOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

static Answer answerOf(int button, Buttons buttons)
{
    switch (button) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Ok:
        return Answer::Ok;
    }
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

Answer QtServices::message(const QString& text, Buttons buttons, Beep kind, const QString& caption)
{
    beep(kind);
    QMessageBox box(iconOf(kind), caption.isEmpty() ? QStringLiteral("Quorvel") : caption, text, buttonsOf(buttons),
                    askingWindow());
    if (buttons == Buttons::YesNoDefaultNo) {
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    }
    return answerOf(box.exec(), buttons);
}

std::optional<QString> QtServices::inputBox(const QString& caption, const QString& prompt, const QString& value)
{
    QInputDialog dialog(askingWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    // A line edit cuts at 32767 characters unless told otherwise; the value must come back whole.
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        edit->setMaxLength(std::numeric_limits<int>::max());
    dialog.setTextValue(value);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

// Shows the dialog; the descriptions appear as the program wrote them, the patterns stay hidden.
static std::optional<QString> runFileDialog(QFileDialog& dialog, const FileRequest& request)
{
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(QtNameFilters(request.filter));
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtServices::openFile(const FileRequest& request)
{
    QFileDialog dialog(askingWindow(), request.title, request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    return runFileDialog(dialog, request);
}

std::optional<QString> QtServices::saveFile(const FileRequest& request)
{
    QFileDialog dialog(askingWindow(), request.title, request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt appends it only to a typed name without a suffix, and asks about overwriting the full name.
    const QString extension = request.defaultExtension;
    dialog.setDefaultSuffix(extension.startsWith(u'.') ? extension.mid(1) : extension);
    return runFileDialog(dialog, request);
}

void QtServices::play(const QString& name)
{
    const QString resource = QStringLiteral(":/sounds/%1.wav").arg(name);
    if (!QFileInfo::exists(resource) || QMediaDevices::defaultAudioOutput().isNull())
        return;
    if (!effect_)
        effect_ = new QSoundEffect(QCoreApplication::instance());
    effect_->stop();
    effect_->setSource(QUrl(QStringLiteral("qrc") + resource));
    effect_->play();
}

// Addresses with a scheme ("https:", "mailto:") go as they are; anything else is a local path.
static QUrl documentUrl(const QString& target)
{
    const QUrl url(target, QUrl::TolerantMode);
    if (url.scheme().size() > 1 && !url.isLocalFile())
        return url;
    return QUrl::fromLocalFile(QFileInfo(url.isLocalFile() ? url.toLocalFile() : target).absoluteFilePath());
}

QString QtServices::openDocument(const QString& target)
{
    const QUrl url = documentUrl(target);
    if (url.isLocalFile()) {
        const QFileInfo file(url.toLocalFile());
        if (!file.exists())
            return OpenDocumentErrorText(file.dir().exists() ? ShellError::FileNotFound : ShellError::PathNotFound);
    }
    return QDesktopServices::openUrl(url) ? QString() : OpenDocumentErrorText(ShellError::NoAssociation);
}

QString QtServices::text()
{
    return QGuiApplication::clipboard()->text();
}

void QtServices::setText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

std::optional<FontChoice> QtServices::chooseFont(const FontChoice& preset)
{
    FontColourDialog dialog(preset, askingWindow());
    return dialog.exec() == QDialog::Accepted ? std::optional<FontChoice>(dialog.choice()) : std::nullopt;
}
