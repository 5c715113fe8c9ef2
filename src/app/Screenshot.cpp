// Pictures the main window for the README: quorvel_screenshot <png file> <style 0-2> <language offset> <page>.
#include "app/MainWindow.h"
#include "platform/IniFile.h"
#include "platform/QtDialogs.h"
#include "platform/Settings.h"
#include "store/DataModule.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    // Exactly four arguments must follow the program name; any other count exits with 2 before a
    // window is made.
    if (arguments.size() != 5)
        return 2;
    QtServices::install();
    IniFile& settings = SettingsFile();
    // The settings are written before the main window is created. The style and language come from
    // arguments 2 and 3, and the splash screen, sounds and intro are switched off.
    settings.writeInteger(QStringLiteral("Default"), QStringLiteral("Style"), arguments[2].toInt());
    settings.writeInteger(QStringLiteral("Default"), QStringLiteral("Language"), arguments[3].toInt());
    settings.writeBool(QStringLiteral("Default"), QStringLiteral("SplashScreen"), false);
    settings.writeBool(QStringLiteral("Default"), QStringLiteral("PlaySounds"), false);
    settings.writeBool(QStringLiteral("Intro"), QStringLiteral("Show"), false);

    // The unique_ptr owns the module that TheDataModule points to. Declared before the window, it
    // is destroyed after the window.
    const std::unique_ptr<DataModule> dataModule(TheDataModule = new DataModule);
    const auto window = std::make_unique<MainWindow>();
    // The command bar's tab widget, looked up by its object name, is switched to the page given by
    // argument 4.
    window->findChild<QTabWidget*>(QStringLiteral("CommandBar"))->setCurrentIndex(arguments[4].toInt());
    window->show();
    bool saved = false;
    // Grabbed once the window has been laid out and painted.
    QTimer::singleShot(500, [&] {
        saved = window->grab().save(arguments[1]);
        QApplication::quit();
    });
    QApplication::exec();
    return saved ? 0 : 1;
}
