// Pictures the record editor as the single-record command opens it on the current screen:
// quorvel_editor_screenshot <database> <key> <language offset> <page 0-3> <style 0-2> <png> [<optional fields>],
// the optional fields given as "Name=value of the record;Name=value" and added to the table first.
#include "app/Themes.h"
#include "editor/Unit_dyn.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/QtDialogs.h"
#include "platform/ScreenRules.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DatabaseFile.h"
#include "store/OptionalFields.h"
#include "store/Unit3.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>
#include <QToolBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 7 && argc != 8)
        return 2;
    const QStringList arguments = app.arguments();
    QtServices::install();
    SettingsFile().writeBool(QStringLiteral("Default"), QStringLiteral("PlaySounds"), false);
    QScreen* screen = app.primaryScreen();
    LargeScreen = IsLargeScreen(screen->size().height(), screen->logicalDotsPerInch());
    ApplyStyleSetting(arguments[5].toInt());
    TDataModule1 module;
    DataModule1 = &module;
    LoadDatabase(module.Main, arguments[1]);
    DataFolder = FolderOf(QFileInfo(arguments[1]).absoluteFilePath()); // where the cover pictures are
    TDataModule1::DefinePrimaryIndex(module.Main);
    module.init_alle_felder();
    if (!module.Main.locate(Field::Kuerzel, arguments[2]))
        return 2;
    for (const QString& field : arguments.value(7).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = field.section(QLatin1Char('='), 0, 0);
        RestructureOptionalFields(module, OptionalFieldPlan::current(module.Main).adding(name));
        module.Main.setText(name, field.section(QLatin1Char('='), 1));
        module.Main.post();
    }
    LanguageOffset = arguments[3].toInt();
    PendingRecordNumber = module.Main.recNo();
    Bookmark returnPoint = 0;
    TForm_dyn editor(module, returnPoint);
    editor.FitToScreen(screen->size(), screen->availableGeometry().size());
    editor.show();
    editor.JvNavigationPane1->setCurrentIndex(arguments[4].toInt());
    const QString picture = arguments[6];
    QTimer::singleShot(800, &editor, [&] {
        editor.grab().save(picture);
        app.quit();
    });
    return app.exec();
}
