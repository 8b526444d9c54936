#include "device/FileQueueStoreNewResource.h"

#include <QObject>
#include <QPointer>

#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"

namespace {

// Stands between the item's two requests and its listener: the look for the file, then the store.
class NewResourceStore : public QObject, public QVWebDAVListener {
public:
    NewResourceStore(ShowFileRequests *window, std::shared_ptr<Resource> res, QByteArray own,
                     ListenerPointer<QVWebDAVListener> target)
        : mWindow(dynamic_cast<QObject *>(window)), mRequests(window), mRes(std::move(res)), mOwn(std::move(own)),
          mTarget(target)
    {
    }

    void Look() { mRequests->RequestLoadFile(mRes->Path(), this, QVariant()); }

    void FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData) override
    {
        if (mStoring) {
            Forward([&](QVWebDAVListener &target) { target.FILE_ReceiveObjectData(data, userData); });
            return;
        }
        if (!mOwn.isEmpty() && data.toByteArray() == mOwn) {
            // The object's own earlier store, which the device took without answering.
            Store(false, userData);
            return;
        }
        qCInfo(lcDevice).noquote() << mRes->Path() << "is there already, stored by another client: it is kept";
        Fail(RequestOutcome::NotSent(DeviceCodes::NumberTaken), userData);
    }
    void FILE_Failed(const RequestOutcome &outcome, const QString &path, const QVariant &userData) override
    {
        const bool absent = outcome.refusedWith(DeviceCodes::NotFound);
        if (mStoring || !absent) {
            Fail(outcome, userData, path);
            return;
        }
        Store(true, userData);
    }
    void FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData) override
    {
        FILE_Failed(RequestOutcome::FromCode({}, errorCode), path, userData);
    }
    void FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData) override
    {
        Forward([&](QVWebDAVListener &target) { target.FILE_ReceiveACK(path, ackType, userData); });
    }
    void FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &modified, qint64 size, bool isFolder,
                                   const QVariant &userData) override
    {
        Forward([&](QVWebDAVListener &target) {
            target.FILE_ReceiveDirectoryItem(path, modified, size, isFolder, userData);
        });
    }
    void FILE_ReceiveStoredOldFileKept(const QString &path, const QString &oldPath, qint64 errorCode,
                                       const QVariant &userData) override
    {
        Forward([&](QVWebDAVListener &target) {
            target.FILE_ReceiveStoredOldFileKept(path, oldPath, errorCode, userData);
        });
    }

private:
    void Store(bool guarded, const QVariant &userData)
    {
        ShowFileRequests *requests = mWindow ? mRequests : nullptr;
        if (!requests) {
            Fail(RequestOutcome::NotSent(DeviceCodes::DeviceGone), userData);
            return;
        }
        mStoring = true;
        mRes->storeKeepsExisting = guarded;
        requests->RequestStoreResource(mRes, this, userData);
    }
    void Fail(const RequestOutcome &outcome, const QVariant &userData, const QString &path = {})
    {
        const QString at = path.isEmpty() ? mRes->Path() : path;
        Forward([&](QVWebDAVListener &target) { target.FILE_Failed(outcome, at, userData); });
    }
    // The one reply the item owes; the guard was this store's alone.
    template <class Tell>
    void Forward(Tell tell)
    {
        mRes->storeKeepsExisting = false;
        deleteLater();
        if (QVWebDAVListener *target = mTarget.get())
            tell(*target);
    }

    QPointer<QObject> mWindow;
    ShowFileRequests *mRequests;
    std::shared_ptr<Resource> mRes;
    QByteArray mOwn;
    ListenerPointer<QVWebDAVListener> mTarget;
    bool mStoring = false;
};

} // namespace

QString FileQueueStoreNewResource::Description() const
{
    return QStringLiteral("Store new resource ") + StringExtensions::PathLeaf(res ? res->Path() : QString());
}

void FileQueueStoreNewResource::Execute(ShowFileRequests *window)
{
    (new NewResourceStore(window, res, own, listener))->Look();
}
