#include "app/ClosedWindowStores.h"

#include <QChildEvent>
#include <QCoreApplication>

#include "app/NavigatorWindow.h"
#include "core/Logging.h"
#include "panels/ObjectStore.h"

void ClosedWindowStores::TakeOver(QObject *window, std::shared_ptr<Brevant> device, const QString &showPath)
{
    QObject *parent = NavigatorWindow::Exists() ? static_cast<QObject *>(NavigatorWindow::Instance())
                                                : QCoreApplication::instance();
    auto *keeper = new ClosedWindowStores(parent, std::move(device), showPath);
    HandOverStores(window, keeper, keeper);
    if (keeper->children().isEmpty()) {
        delete keeper;
        return;
    }
    qCInfo(lcUi).noquote() << keeper->children().size() << "stores and reloads of the closed window of"
                           << showPath << "go on";
}

void ClosedWindowStores::childEvent(QChildEvent *event)
{
    QObject::childEvent(event);
    // From the event loop: the last one goes while it still runs its own code.
    if (event->removed() && children().isEmpty())
        deleteLater();
}
