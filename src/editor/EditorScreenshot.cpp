// Pictures the record editor for the README: quorvel_editor_screenshot <database> <key> <language offset> <png>.
#include "editor/Unit_dyn.h"
#include "platform/IniFile.h"
#include "platform/ProcessValues.h"
#include "platform/QtDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DatabaseFile.h"
#include "store/Unit3.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 5)
        return 2;
    QtServices::install();
    SettingsFile().writeBool(QStringLiteral("Default"), QStringLiteral("PlaySounds"), false);
    TDataModule1 module;
    DataModule1 = &module;
    LoadDatabase(module.Main, QString::fromLocal8Bit(argv[1]));
    TDataModule1::DefinePrimaryIndex(module.Main);
    module.init_alle_felder();
    if (!module.Main.locate(Field::Kuerzel, QString::fromLocal8Bit(argv[2])))
        return 2;
    LanguageOffset = QString::fromLatin1(argv[3]).toInt();
    PendingRecordNumber = module.Main.recNo();
    Bookmark returnPoint = 0;
    TForm_dyn editor(module, returnPoint);
    editor.show();
    const QString picture = QString::fromLocal8Bit(argv[4]);
    QTimer::singleShot(800, &editor, [&] {
        editor.grab().save(picture);
        app.quit();
    });
    return app.exec();
}
