// The UNO connection to LibreOffice: bootstrap, connect or start the office, find and load Writer documents.
#include "office/Office.h"

#include "office/OfficeProcess.h"
#include "office/OfficeThread.h"
#include "office/UnoDocument.h"
#include "office/UnoText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <csignal>
#include <memory>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace {

struct Connection {
    Reference<uno::XComponentContext> local;
    Reference<bridge::XBridge> bridge;
    Reference<frame::XDesktop2> desktop;
    std::unique_ptr<OfficeProcess> started; // the headless office this program started and that serves the address
};

Connection& state()
{
    static Connection c;
    return c;
}

Reference<uno::XComponentContext> localContext()
{
    Connection& c = state();
    if (!c.local.is()) {
        // A bridge writing to an office that has gone must fail its call, not end the program.
        std::signal(SIGPIPE, SIG_IGN);
        // Without it the bootstrap cannot find the office's type libraries and services.
        qputenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:/usr/lib/libreoffice/program/fundamentalrc");
        c.local = cppu::defaultBootstrap_InitialComponentContext();
    }
    return c.local;
}

void disposeBridge()
{
    Connection& c = state();
    if (Reference<lang::XComponent> component{c.bridge, UNO_QUERY}; component.is()) {
        try {
            component->dispose();
        } catch (const uno::Exception&) {
        }
    }
    c.bridge.clear();
    c.desktop.clear();
}

// The desktop of the office at the address, or nothing when none listens there.
Reference<frame::XDesktop2> tryConnect(const OfficeAddress& address)
{
    const Reference<uno::XComponentContext> local = localContext();
    Reference<connection::XConnection> link;
    try {
        link = connection::Connector::create(local)->connect(ToUno(address.connection()));
    } catch (const connection::NoConnectException&) {
        return {};
    }
    Connection& c = state();
    c.bridge = bridge::BridgeFactory::create(local)->createBridge(rtl::OUString(), "urp", link, nullptr);
    const Reference<uno::XComponentContext> remote{c.bridge->getInstance("StarOffice.ComponentContext"), UNO_QUERY};
    if (!remote.is()) {
        disposeBridge();
        return {};
    }
    return frame::Desktop::create(remote);
}

// A connection whose office has gone throws DisposedException at its first call.
bool stillConnected()
{
    Connection& c = state();
    if (!c.desktop.is())
        return false;
    try {
        c.desktop->getCurrentComponent();
        return true;
    } catch (const lang::DisposedException&) {
        disposeBridge();
        return false;
    } catch (const uno::RuntimeException&) {
        disposeBridge();
        return false;
    }
}

// A headless office is started in a process group of its own that ends with this program; a visible one is the
// user's from then on.
std::unique_ptr<OfficeProcess> startOffice(const OfficeAddress& address, OfficeStart start)
{
    const QString program = address.programPath();
    if (program.isEmpty())
        throw OfficeFailure{QStringLiteral("No LibreOffice is installed.")};
    QStringList arguments{QStringLiteral("--norestore"), QStringLiteral("--nologo"), QStringLiteral("--nodefault"),
                          QStringLiteral("--accept=%1;urp;").arg(address.connection())};
    if (start == OfficeStart::Headless)
        return std::make_unique<OfficeProcess>(program, arguments << QStringLiteral("--headless")
                                                                  << QStringLiteral("--invisible"));
    QProcess office;
    office.setProgram(program);
    office.setArguments(arguments);
    // An office that inherited our output would hold a caller's pipe open long after we ended.
    office.setStandardOutputFile(QProcess::nullDevice());
    office.setStandardErrorFile(QProcess::nullDevice());
    if (!office.startDetached())
        throw OfficeFailure{QStringLiteral("%1 could not be started.").arg(program)};
    return nullptr;
}

Reference<frame::XDesktop2> desktop()
{
    Connection& c = state();
    if (!c.desktop.is())
        throw OfficeFailure{QStringLiteral("Not connected to the office.")};
    return c.desktop;
}

uno::Sequence<beans::PropertyValue> loadArguments(OfficeStart start)
{
    uno::Sequence<beans::PropertyValue> arguments(1);
    arguments.getArray()[0].Name = "Hidden";
    arguments.getArray()[0].Value <<= (start == OfficeStart::Headless);
    return arguments;
}

bool openInOffice(const rtl::OUString& url)
{
    const Reference<container::XEnumeration> components = desktop()->getComponents()->createEnumeration();
    while (components->hasMoreElements())
        if (Reference<frame::XModel> model{components->nextElement(), UNO_QUERY}; model.is() && model->getURL() == url)
            return true;
    return false;
}

// The user and computer that the office holding the lock wrote into it: "name,computer,account,time,profile;".
QString lockHolder(const QString& lockFile)
{
    QFile file(lockFile);
    const QStringList fields =
        file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u',') : QStringList();
    const QString name = fields.value(0).trimmed().isEmpty() ? fields.value(2).trimmed() : fields.value(0).trimmed();
    const QString computer = fields.value(1).trimmed();
    if (name.isEmpty())
        return QStringLiteral("another office");
    return computer.isEmpty() ? name : QStringLiteral("%1 on %2").arg(name, computer);
}

} // namespace

void ConnectOffice(const OfficeAddress& address, OfficeStart start)
{
    Connection& c = state();
    if (stillConnected())
        return;
    c.desktop = tryConnect(address);
    if (c.desktop.is())
        return;
    std::unique_ptr<OfficeProcess> process = startOffice(address, start);
    QElapsedTimer waited;
    waited.start();
    while (!c.desktop.is() && waited.elapsed() < 20000) {
        QThread::msleep(100);
        c.desktop = tryConnect(address);
    }
    if (!c.desktop.is())
        throw OfficeFailure{QStringLiteral("No office answered at %1.").arg(address.connection())};
    // Given the same profile, the office started hands its arguments to the user's running one and ends: not ours.
    if (process && process->serves(address.port))
        c.started = std::move(process);
}

int WriterDocumentCount()
{
    int count = 0;
    const Reference<container::XEnumeration> components = desktop()->getComponents()->createEnumeration();
    while (components->hasMoreElements())
        if (Reference<text::XTextDocument>{components->nextElement(), UNO_QUERY}.is())
            ++count;
    return count;
}

std::optional<WriterDocument> ActiveWriterDocument()
{
    const Reference<frame::XDesktop2> office = desktop();
    if (Reference<text::XTextDocument> current{office->getCurrentComponent(), UNO_QUERY}; current.is())
        return MakeWriterDocument(current);
    // Hidden documents are never the current component.
    const Reference<container::XEnumeration> components = office->getComponents()->createEnumeration();
    while (components->hasMoreElements())
        if (Reference<text::XTextDocument> document{components->nextElement(), UNO_QUERY}; document.is())
            return MakeWriterDocument(document);
    return std::nullopt;
}

WriterDocument NewWriterDocument(OfficeStart start)
{
    return MakeWriterDocument(
        desktop()->loadComponentFromURL("private:factory/swriter", "_blank", 0, loadArguments(start)));
}

WriterDocument LoadWriterDocument(const QString& path, OfficeStart start)
{
    const QString url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    const QString lockFile = LockFileOf(path);
    // Without anyone to ask, the office would fail on a locked document with a text that does not say why.
    if (QFileInfo::exists(lockFile) && !openInOffice(ToUno(url)))
        throw OfficeFailure{
            QStringLiteral("%1: is locked by %2 (lock file %3)").arg(path, lockHolder(lockFile), lockFile)};
    Reference<lang::XComponent> component;
    GuardLockOf(path);
    try {
        component = desktop()->loadComponentFromURL(ToUno(url), "_blank", 0, loadArguments(start));
    } catch (const uno::Exception& e) {
        throw OfficeFailure{QStringLiteral("%1: cannot be opened: %2").arg(path, UnoFailureText(e))};
    }
    if (!Reference<text::XTextDocument>{component, UNO_QUERY}.is())
        throw OfficeFailure{QStringLiteral("%1: cannot be opened as a text document").arg(path)};
    return MakeWriterDocument(component);
}

QString LockFileOf(const QString& path)
{
    const QFileInfo file(path);
    return file.absoluteDir().filePath(QStringLiteral(".~lock.%1#").arg(file.fileName()));
}

void GuardLockOf(const QString& path)
{
    if (Connection& c = state(); c.started)
        c.started->guardLockFile(LockFileOf(path));
}

void EndStartedOffice()
{
    Connection& c = state();
    if (!c.started)
        return;
    if (stillConnected()) {
        try {
            c.desktop->terminate();
        } catch (const uno::Exception&) {
            // The office goes away while it answers.
        }
    }
    disposeBridge();
    // The next command would otherwise reach an office that is still shutting down.
    c.started->waitForEnd(10000);
    c.started.reset();
}

void DisconnectOffice()
{
    Connection& c = state();
    disposeBridge();
    if (Reference<lang::XComponent> component{c.local, UNO_QUERY}; component.is()) {
        try {
            component->dispose();
        } catch (const uno::Exception&) {
        }
    }
    c.local.clear();
}
