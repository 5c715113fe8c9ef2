// The entry point of Quorvel: one instance per user, the long-lived objects in their order, then the event loop.
#include "app/unit_main.h"
#include "bibtex/Unit_preambel.h"
#include "office/Office.h"
#include "office/OfficeLink.h"
#include "office/OfficeThread.h"
#include "platform/Paths.h"
#include "platform/QtDialogs.h"
#include "platform/SingleInstance.h"
#include "store/Unit3.h"

#include <QApplication>
#include <QDir>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QtServices::install();
    SingleInstance instance(QuorvelFolder());
    if (!instance.isFirst()) {
        if (!instance.handOver(QApplication::arguments().mid(1)))
            dialogs().message(QStringLiteral("Quorvel is already running with the data folder %1, but does not answer.")
                                  .arg(QDir::toNativeSeparators(QuorvelFolder())),
                              Buttons::Ok, Beep::Warning);
        return 0;
    }

    const std::unique_ptr<TDataModule1> dataModule(DataModule1 = new TDataModule1);
    const auto mainWindow = std::make_unique<TForm1>(QApplication::arguments().mid(1));
    // Destroyed after the event loop, so after the main window's close has saved the database that the preamble follows.
    const auto preamble = std::make_unique<TForm_preambel>();
    OfficeLink officeLink(OfficeFeedback{mainWindow->StatusAndProgress(), [](bool busy) {
                                             if (busy)
                                                 QApplication::setOverrideCursor(Qt::WaitCursor);
                                             else
                                                 QApplication::restoreOverrideCursor();
                                         }});
    SetWordProcessorLink(&officeLink);
    QObject::connect(&instance, &SingleInstance::argumentsReceived, mainWindow.get(), &TForm1::TakeLaterStart);
    RelabelAll();
    mainWindow->show();
    const int result = QApplication::exec();
    SetWordProcessorLink(nullptr);
    RunInOffice([] { DisconnectOffice(); }); // a bridge left open can crash the exit
    return result;
}
