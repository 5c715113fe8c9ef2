// The fuzz targets' private home folder and input file.
#include "FuzzInput.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>

// Being static, the folder is made and the variable set only on the first call; later calls return
// the same path, ending in a slash so that names can be appended.
QString FuzzFolder()
{
    static QTemporaryDir folder;
    static const bool homeSet = qputenv("QUORVEL_HOME", folder.path().toUtf8());
    Q_UNUSED(homeSet);
    return folder.path() + u'/';
}

QString FuzzInputFile(const uint8_t* data, size_t size, const QString& name)
{
    const QString path = FuzzFolder() + name;
    QFile file(path);
    // Truncate keeps a shorter input from leaving the previous run's bytes at the end of the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort(); // the target would test nothing
    return path;
}

void FuzzGuiApplication()
{
    // Static because QGuiApplication keeps argc and argv for its whole life. The platform variable
    // is set before the application is constructed.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static const bool platformSet = qputenv("QT_QPA_PLATFORM", "offscreen");
    Q_UNUSED(platformSet);
    static QGuiApplication application(argc, argv);
}
