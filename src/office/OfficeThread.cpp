// Running office jobs off the calling thread.
#include "office/OfficeThread.h"

#include "office/UnoText.h"

#include <QCoreApplication>
#include <future>
#include <thread>

QString RunInOffice(const std::function<void()>& job)
{
    std::promise<QString> failure;
    std::future<QString> result = failure.get_future();
    std::thread worker([&job, &failure] {
        QString text;
        try {
            job();
        } catch (const OfficeFailure& f) {
            text = f.text;
        } catch (const css::uno::Exception& e) {
            text = UnoFailureText(e);
        } catch (const std::exception& e) {
            text = QString::fromLocal8Bit(e.what());
        }
        failure.set_value(text);
    });
    while (result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); // what the job posted last
    return result.get();
}

void PostToWaitingThread(std::function<void()> fn)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}
