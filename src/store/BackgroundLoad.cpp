// A database load on a worker thread, handed over to the caller's thread when it is done.
#include "store/BackgroundLoad.h"

#include "store/Table.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <exception>
#include <thread>

void LoadDatabaseInBackground(Table& table, const QString& path, const LoadProgress& progress)
{
    // Filled by the worker alone and touched here only after it has ended.
    Table loaded;
    std::exception_ptr failure;
    std::atomic<int> percent = 0;
    QEventLoop waiting;
    std::thread worker([&] {
        try {
            LoadDatabase(loaded, path, [&percent](int now) { percent = now; });
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer ticker;
    ticker.setInterval(20);
    int shown = -1;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        if (percent != shown)
            progress(shown = percent);
    });
    ticker.start();
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    table.adoptContents(loaded);
}
