// Pictures the record editor as the single-record command opens it on the current screen:
// quorvel_editor_screenshot <database> <key> <language offset> <page 0-3> <style 0-2> <png> [<optional fields>],
// the optional fields given as "Name=value of the record;Name=value" and added to the table first.
#include "app/Themes.h"
#include "editor/RecordEditor.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/QtDialogs.h"
#include "platform/ScreenRules.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"
#include "store/OptionalFields.h"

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
    DataModule module;
    TheDataModule = &module;
    LoadDatabase(module.table, arguments[1]);
    DataFolder = FolderOf(QFileInfo(arguments[1]).absoluteFilePath()); // where the cover pictures are
    DataModule::definePrimaryIndex(module.table);
    module.refreshBibFieldNames();
    if (!module.table.locate(Field::Kuerzel, arguments[2]))
        return 2;
    for (const QString& field : arguments.value(7).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = field.section(QLatin1Char('='), 0, 0);
        RestructureOptionalFields(module, OptionalFieldPlan::current(module.table).adding(name));
        module.table.setText(name, field.section(QLatin1Char('='), 1));
        module.table.post();
    }
    LanguageOffset = arguments[3].toInt();
    PendingRecordNumber = module.table.recNo();
    Bookmark returnPoint = 0;
    RecordEditor editor(module, returnPoint);
    editor.fitToScreen(screen->size(), screen->availableGeometry().size());
    editor.show();
    editor.pages->setCurrentIndex(arguments[4].toInt());
    const QString picture = arguments[6];
    QTimer::singleShot(800, &editor, [&] {
        editor.grab().save(picture);
        app.quit();
    });
    return app.exec();
}
