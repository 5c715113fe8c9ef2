// Running office jobs off the calling thread.
#include "office/OfficeThread.h"

#include "office/UnoText.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <thread>

// Each of the three failure kinds becomes text. failure is written only by the worker and read
// only after join, so it needs no lock. Until the worker ends, the caller keeps handling events in
// a local loop.
QString RunInOffice(const std::function<void()>& job)
{
    QString failure;
    QEventLoop waiting; // without an application object nothing is posted: the thread is simply joined
    std::thread worker([&job, &failure, &waiting] {
        try {
            job();
        } catch (const OfficeFailure& f) {
            failure = f.text;
        } catch (const css::uno::Exception& e) {
            failure = UnoFailureText(e);
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        }
        // The quit is queued to the loop on the calling thread. If it is posted before exec
        // starts, it stays in the queue and still ends the loop.
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (QCoreApplication::instance())
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return failure;
}

void PostToWaitingThread(std::function<void()> fn)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}
