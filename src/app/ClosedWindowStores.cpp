#include "app/ClosedWindowStores.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QIODevice>

#include "app/NavigatorWindow.h"
#include "core/Logging.h"
#include "device/Brevant.h"
#include "device/RequestReply.h"
#include "model/Resource.h"
#include "panels/ObjectStore.h"

ClosedWindowStores::ClosedWindowStores(QObject *parent, std::shared_ptr<Brevant> device, const QString &showPath)
    : QObject(parent), mDevice(std::move(device)), mShowPath(showPath)
{
}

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

void ClosedWindowStores::RequestLoadFile(const QString &path, RequestReply *reply)
{
    mDevice->RequestLoadFile(mShowPath, path, reply, {});
}

void ClosedWindowStores::GetDirectoryListingFromPath(const QString &path, RequestReply *reply)
{
    mDevice->GetDirectoryListingFromPath(mShowPath, path, reply, {});
}

void ClosedWindowStores::RequestLoadResource(const std::shared_ptr<Resource> &resource, RequestReply *reply)
{
    mDevice->RequestLoadResource(mShowPath, resource, reply, {});
}

void ClosedWindowStores::RequestCreateDirectory(const QString &path, RequestReply *reply)
{
    mDevice->RequestCreateDirectory(mShowPath, path, reply, {});
}

void ClosedWindowStores::RequestDeletePath(const QString &path, RequestReply *reply)
{
    mDevice->RequestDeletePath(mShowPath, path, reply, {});
}

void ClosedWindowStores::RequestMoveFile(const QString &fromPath, const QString &toPath, OnExisting onExisting,
                                         RequestReply *reply)
{
    mDevice->RequestMoveFile(mShowPath, fromPath, toPath, onExisting, reply, {});
}

void ClosedWindowStores::RequestStoreFile(const QString &path, const QByteArray &data, RequestReply *reply)
{
    mDevice->RequestStoreFile(mShowPath, path, data, reply, {});
}

void ClosedWindowStores::RequestStoreLocalFile(const QString &path, std::unique_ptr<QIODevice> source, qint64 size,
                                               RequestReply *reply)
{
    mDevice->RequestStoreLocalFile(mShowPath, path, std::move(source), size, reply, {});
}

void ClosedWindowStores::RequestStoreResource(const std::shared_ptr<Resource> &resource, RequestReply *reply)
{
    mDevice->RequestStoreResource(mShowPath, resource, reply, {});
}
