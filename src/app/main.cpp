// The entry point of Quorvel: one instance per user, the long-lived objects in their order, then the event loop.
#include "app/DocumentQuestion.h"
#include "app/MainWindow.h"
#include "bibtex/PreambleWindow.h"
#include "office/Office.h"
#include "office/OfficeLink.h"
#include "office/OfficeThread.h"
#include "platform/Paths.h"
#include "platform/QtDialogs.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "store/DataModule.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QtServices::install();
    SetSettingsWriteFailureHandler(
        [](const QString& message) { dialogs().message(message, Buttons::Ok, Beep::Warning); });
    SingleInstance instance(QuorvelFolder());
    if (!instance.isFirst()) {
        if (!instance.handOver(QApplication::arguments().mid(1)))
            dialogs().message(QStringLiteral("Quorvel is already running with the data folder %1, but does not answer.")
                                  .arg(QDir::toNativeSeparators(QuorvelFolder())),
                              Buttons::Ok, Beep::Warning);
        return 0;
    }

    const std::unique_ptr<DataModule> dataModule(TheDataModule = new DataModule);
    const auto mainWindow = std::make_unique<MainWindow>(QApplication::arguments().mid(1));
    // Destroyed after the event loop, so after the main window's close has saved the database that the preamble
    // follows.
    const auto preamble = std::make_unique<PreambleWindow>();
    OfficeLink officeLink(OfficeFeedback{mainWindow->progressReport(),
                                         [](bool busy) {
                                             if (busy)
                                                 QApplication::setOverrideCursor(Qt::WaitCursor);
                                             else
                                                 QApplication::restoreOverrideCursor();
                                         },
                                         AskForDocument});
    SetWordProcessorLink(&officeLink);
    QObject::connect(&instance, &SingleInstance::argumentsReceived, mainWindow.get(), &MainWindow::takeLaterStart);
    RelabelAll();
    mainWindow->show();
    // An install check starts the program once and lets it end through the main window's close, as a user would.
    if (const int seconds = qEnvironmentVariableIntValue("QUORVEL_QUIT_AFTER"); seconds > 0)
        QTimer::singleShot(seconds * 1000, mainWindow.get(), &QWidget::close);
    const int result = QApplication::exec();
    SetWordProcessorLink(nullptr);
    RunInOffice([] { DisconnectOffice(); }); // a bridge left open can crash the exit
    return result;
}
