#include "device/WebDAVShowFiles.h"

#include <QBuffer>
#include <QIODevice>
#include <QPointer>
#include <utility>

#include "core/Logging.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceHelpers.h"
#include "device/QVWebDAVSocket.h"
#include "device/RequestOutcome.h"
#include "device/StepSequence.h"
#include "device/TransportCodes.h"
#include "model/Resource.h"

namespace {
// A listener a waiting request may outlive: gone by the time the request goes, it hears nothing.
ListenerPointer<QVWebDAVListener> Held(QVWebDAVListener *listener)
{
    return listener;
}
} // namespace

WebDAVShowFiles::WebDAVShowFiles(Brevant &device, std::function<void()> freed)
    : mDevice(device), mFreed(std::move(freed)), mPool([this] { ConnectionFreed(); })
{
}

WebDAVShowFiles::~WebDAVShowFiles()
{
    ReleaseAll();
    for (const std::shared_ptr<RenumberedStore> &store : std::as_const(mRenumbered)) {
        // Past its first step the file has its new name already.
        if (!store->firstStepDone)
            store->PutBackNumbers();
    }
}

void WebDAVShowFiles::ReleaseAll()
{
    mWaiting.clear();
    mPool.ReleaseWhere([](QVWebDAVSocket *) { return true; });
}

QVWebDAVSocket *WebDAVShowFiles::NextAvailableSocket(const QString &showPath)
{
    return mPool.TakeGivingBack(
        [&](int) {
            auto *made = new QVWebDAVSocket(&mDevice, showPath);
            made->SetTimeout(mDevice.WebDAVTimeoutMs());
            return made;
        },
        [this] {
            qCWarning(lcDevice) << "a WebDAV connection that holds no slot of" << mDevice.Address() << "was released";
        });
}

void WebDAVShowFiles::Send(const QString &showPath, std::function<void(QVWebDAVSocket &)> send)
{
    // Those already waiting go first, so requests leave in the order they were made.
    if (mWaiting.empty()) {
        if (QVWebDAVSocket *socket = NextAvailableSocket(showPath)) {
            send(*socket);
            return;
        }
    }
    mWaiting.push_back({showPath, std::move(send)});
}

void WebDAVShowFiles::ConnectionFreed()
{
    // A connection is given back inside the end of another request: the waiting go from the event
    // loop, never inside that end.
    if (!mWaiting.empty() && !mServePosted) {
        mServePosted = true;
        QMetaObject::invokeMethod(this, [this] { ServeWaiting(); }, Qt::QueuedConnection);
    }
    if (mFreed)
        mFreed();
}

void WebDAVShowFiles::ServeWaiting()
{
    mServePosted = false;
    while (!mWaiting.empty()) {
        QVWebDAVSocket *socket = NextAvailableSocket(mWaiting.front().showPath);
        if (!socket)
            return; // the next connection given back serves the rest
        WaitingRequest next = std::move(mWaiting.front());
        mWaiting.pop_front();
        next.send(*socket);
    }
}

void WebDAVShowFiles::ListDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                    const QVariant &userData)
{
    Send(showPath, [path, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.GetDirectoryListingFromPath(path, listener.get(), userData);
    });
}

void WebDAVShowFiles::CreateDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                      const QVariant &userData)
{
    Send(showPath, [path, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.CreateDirectory(path, listener.get(), userData);
    });
}

void WebDAVShowFiles::DeletePath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                 const QVariant &userData)
{
    Send(showPath, [path, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.DeleteFileAtPath(path, listener.get(), userData);
    });
}

void WebDAVShowFiles::LoadFile(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                               const QVariant &userData)
{
    Send(showPath, [path, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.GetDataForObjectAtPath(path, QVariant(), listener.get(), userData);
    });
}

void WebDAVShowFiles::StoreFile(const QString &showPath, const QString &path, const QByteArray &data,
                                QVWebDAVListener *listener, const QVariant &userData)
{
    Send(showPath, [path, data, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.PutDataAtPath(path, data, listener.get(), userData);
    });
}

void WebDAVShowFiles::StoreLocalFile(const QString &showPath, const QString &path, std::unique_ptr<QIODevice> source,
                                     qint64 size, QVWebDAVListener *listener, const QVariant &userData)
{
    if (!source) {
        // Nothing to read from: a file of size bytes is that many short.
        source = std::make_unique<QBuffer>();
        source->open(QIODevice::ReadOnly);
    }
    // The waiting list holds copyable sends; the file goes to the one connection that takes it.
    auto held = std::make_shared<std::unique_ptr<QIODevice>>(std::move(source));
    Send(showPath, [path, held, size, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.PutFileAtPath(path, std::move(*held), size, listener.get(), userData);
    });
}

void WebDAVShowFiles::CopyFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                               OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData)
{
    Send(showPath, [fromPath, toPath, onExisting, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.CopyFile(fromPath, toPath, onExisting, listener.get(), userData);
    });
}

void WebDAVShowFiles::MoveFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                               OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData)
{
    Send(showPath, [fromPath, toPath, onExisting, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.MoveFile(fromPath, toPath, onExisting, listener.get(), userData);
    });
}

void WebDAVShowFiles::StoreResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                    QVWebDAVListener *listener, const QVariant &userData)
{
    if (resource->newResID == -1) {
        // What is stored is what the object holds when the request goes; so is its guard, which a
        // store sent again (after the password prompt) carries as the first did.
        Send(showPath, [this, showPath, resource, listener = Held(listener), userData](QVWebDAVSocket &socket) {
            const OnExisting onExisting = resource->storeKeepsExisting ? OnExisting::Refuse : OnExisting::Replace;
            const QString path = resource->Path();
            const QByteArray data = resource->StringValue();
            const std::optional<Range> range = resource->Range();
            QVWebDAVListener *reply = listener.get();
            if (const QString folder = DeviceHelpers::KindFolder(path); !folder.isEmpty())
                reply = MakingKindFolder(showPath, folder, path, data, range, onExisting, reply, userData);
            socket.PutDataAtPath(path, data, reply, reply == listener.get() ? userData : QVariant(), range,
                                 onExisting);
        });
        return;
    }
    auto store = std::make_shared<RenumberedStore>();
    store->resource = resource;
    store->listener = listener;
    store->userData = userData;
    store->oldPath = resource->Path();
    store->oldID = resource->resID;
    store->ranged = resource->Range().has_value();
    store->replaces = resource->newResIDReplaces;
    resource->resID = resource->newResID;
    resource->newResID = -1;
    resource->newResIDReplaces = false;
    mRenumbered.append(store);

    auto *run = new StepSequence(this);
    // Each step sends one request, once a connection is free, and ends with its answer.
    using SendStep = std::function<void(QVWebDAVSocket &socket, QVWebDAVListener *reply)>;
    const auto addStep = [this, showPath, store, run](const QString &name, qint64 expectedAck, SendStep send) {
        run->Append(name, [this, showPath, store, run, expectedAck, send](const StepSequence::Step &step) {
            QVWebDAVListener *reply = StepReply(step, expectedAck, store, run);
            Send(showPath, [send, reply](QVWebDAVSocket &socket) { send(socket, reply); });
        });
    };
    // A cue file may hold more than its range: it moves whole, then its range is written. Any other
    // object's old file goes only once the new one is stored, so a failed store loses nothing.
    if (store->ranged) {
        addStep(QStringLiteral("move ") + store->oldPath, DeviceCodes::Ack::Moved,
                [store](QVWebDAVSocket &socket, QVWebDAVListener *reply) {
                    socket.MoveFile(store->oldPath, store->resource->Path(),
                                    store->replaces ? OnExisting::Replace : OnExisting::Refuse, reply, {});
                });
        addStep(QStringLiteral("store the range of ") + resource->Path(), DeviceCodes::Ack::Stored,
                [store](QVWebDAVSocket &socket, QVWebDAVListener *reply) {
                    const Resource &object = *store->resource;
                    socket.PutDataAtPath(object.Path(), object.StringValue(), reply, {}, object.Range());
                });
    } else {
        addStep(QStringLiteral("store ") + resource->Path(), DeviceCodes::Ack::Stored,
                [store](QVWebDAVSocket &socket, QVWebDAVListener *reply) {
                    socket.PutDataAtPath(store->resource->Path(), store->resource->StringValue(), reply, {},
                                         std::nullopt, store->replaces ? OnExisting::Replace : OnExisting::Refuse);
                });
        addStep(QStringLiteral("delete ") + store->oldPath, DeviceCodes::Ack::Deleted,
                [store](QVWebDAVSocket &socket, QVWebDAVListener *reply) {
                    socket.DeleteFileAtPath(store->oldPath, reply, {});
                });
    }
    run->done = [this, store, run] { Finish(store, run, std::nullopt); };
    run->failed = [this, store, run](const StepSequence::Failure &failure) {
        Finish(store, run,
               failure.code() ? *failure.outcome : RequestOutcome::TransportFailure(TransportCodes::MalformedReply));
    };
    run->Start();
}

void WebDAVShowFiles::LoadResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                   QVWebDAVListener *listener, const QVariant &userData)
{
    Send(showPath, [resource, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.GetDataForObjectAtPath(resource->Path(), QVariant::fromValue(resource), listener.get(), userData,
                                      resource->Range());
    });
}

// ---- The steps of a renumbered store

void WebDAVShowFiles::RenumberedStore::PutBackNumbers() const
{
    resource->newResID = resource->resID;
    resource->resID = oldID;
    resource->newResIDReplaces = replaces;
}

namespace {
// Ends one step of a renumbered store with the answer to its one request: done on the
// acknowledgement the step expects, failed on any other answer.
class StepListener : public QObject, public QVWebDAVListener {
public:
    StepListener(StepSequence::Step step, qint64 expected, std::function<void()> done, QObject *parent)
        : QObject(parent), mStep(std::move(step)), mExpected(expected), mDone(std::move(done))
    {
    }
    void FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &) override
    {
        deleteLater();
        if (ackType != mExpected) {
            qCWarning(lcDevice) << "unexpected acknowledgement" << ackType << "of" << path << "for a renumbered store";
            mStep.Fail(TransportCodes::MalformedReply, path);
            return;
        }
        mDone();
        mStep.Done();
    }
    void FILE_Failed(const RequestOutcome &outcome, const QString &path, const QVariant &) override
    {
        deleteLater();
        mStep.Fail(outcome, path);
    }
    void FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData) override
    {
        FILE_Failed(RequestOutcome::FromCode({}, errorCode), path, userData);
    }
    void FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool, const QVariant &) override {}
    void FILE_ReceiveObjectData(const QVariant &, const QVariant &) override {}

private:
    StepSequence::Step mStep;
    qint64 mExpected;
    std::function<void()> mDone;
};
} // namespace

namespace {
// The answer to the store of a new show object whose kind's folder may be missing: the caller hears
// it as it comes, unless the card refused it for want of a folder (409). Then the folder is made and
// the same bytes stored again, once; the caller hears how that ends, or why the folder could not be
// made. A folder that was there (405) was not what the card wanted: its refusal stands.
class KindFolderStore : public QObject, public QVWebDAVListener {
public:
    using Sender = std::function<void(std::function<void(QVWebDAVSocket &)>)>;
    struct Store {
        QString folder;
        QString path;
        QByteArray data;
        std::optional<Range> range;
        OnExisting onExisting = OnExisting::Replace;
    };
    KindFolderStore(Store store, Sender send, QVWebDAVListener *caller, QVariant userData, QObject *parent)
        : QObject(parent), mStore(std::move(store)), mSend(std::move(send)), mCaller(caller),
          mUserData(std::move(userData))
    {
    }

    void FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &) override
    {
        if (mStage == Stage::MakingFolder && ackType == DeviceCodes::Ack::FolderCreated) {
            StoreAgain();
            return;
        }
        End();
        if (QVWebDAVListener *caller = mCaller.get())
            caller->FILE_ReceiveACK(path, ackType, mUserData);
    }
    void FILE_Failed(const RequestOutcome &outcome, const QString &path, const QVariant &) override
    {
        const bool refused = outcome.kind() == RequestOutcome::Kind::Refused;
        const Stage stage = mStage;
        if (stage == Stage::Storing && refused && outcome.code() == DeviceCodes::Conflict) {
            qCInfo(lcDevice) << "making the folder" << mStore.folder << "for" << mStore.path;
            mStage = Stage::MakingFolder;
            mRefusal = {outcome, path};
            mSend([self = QPointer<KindFolderStore>(this)](QVWebDAVSocket &socket) {
                if (self)
                    socket.CreateDirectory(self->mStore.folder, self, {});
                else
                    socket.Release();
            });
            return;
        }
        End();
        QVWebDAVListener *caller = mCaller.get();
        if (!caller)
            return;
        if (stage != Stage::MakingFolder)
            caller->FILE_Failed(outcome, path, mUserData);
        else if (refused && outcome.code() == DeviceCodes::MethodNotAllowed)
            caller->FILE_Failed(mRefusal->first, mRefusal->second, mUserData);
        else
            // A folder that could not be made fails the store the caller asked for.
            caller->FILE_Failed(outcome, mStore.path, mUserData);
    }
    void FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData) override
    {
        FILE_Failed(RequestOutcome::FromCode({}, errorCode), path, userData);
    }
    void FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool, const QVariant &) override {}
    void FILE_ReceiveObjectData(const QVariant &, const QVariant &) override {}

private:
    enum class Stage { Storing, MakingFolder, StoringAgain, Ended };
    void StoreAgain()
    {
        mStage = Stage::StoringAgain;
        mSend([self = QPointer<KindFolderStore>(this)](QVWebDAVSocket &socket) {
            if (!self) {
                socket.Release();
                return;
            }
            const Store &store = self->mStore;
            socket.PutDataAtPath(store.path, store.data, self, {}, store.range, store.onExisting);
        });
    }
    void End()
    {
        mStage = Stage::Ended;
        deleteLater();
    }

    Store mStore;
    Sender mSend;
    ListenerPointer<QVWebDAVListener> mCaller;
    QVariant mUserData;
    Stage mStage = Stage::Storing;
    // The store's first refusal, which led to making the folder.
    std::optional<std::pair<RequestOutcome, QString>> mRefusal;
};
} // namespace

QVWebDAVListener *WebDAVShowFiles::MakingKindFolder(const QString &showPath, const QString &folder,
                                                    const QString &path, const QByteArray &data,
                                                    std::optional<Range> range, OnExisting onExisting,
                                                    QVWebDAVListener *caller, const QVariant &userData)
{
    // A child of the transport: once it is gone, nothing of the store is heard or sent any more.
    auto send = [this, showPath](std::function<void(QVWebDAVSocket &)> request) { Send(showPath, std::move(request)); };
    return new KindFolderStore({folder, path, data, range, onExisting}, std::move(send), caller, userData, this);
}

QVWebDAVListener *WebDAVShowFiles::StepReply(const StepSequence::Step &step, qint64 expectedAck,
                                             const std::shared_ptr<RenumberedStore> &store, StepSequence *run)
{
    // Owned by the run: a store that never finishes takes its listeners with it.
    return new StepListener(step, expectedAck, [store] { store->firstStepDone = true; }, run);
}

void WebDAVShowFiles::Finish(const std::shared_ptr<RenumberedStore> &store, StepSequence *run,
                             const std::optional<RequestOutcome> &failure)
{
    mRenumbered.removeOne(store);
    run->deleteLater();
    // The new file is stored, the old one still there: the store went through all the same.
    const bool oldFileKept = failure && store->firstStepDone && !store->ranged;
    if (failure && !store->firstStepDone) {
        // Nothing changed on the card: the object keeps the number its file still has, its new one
        // pending again. (A range that failed after the move is under its new name already.)
        store->PutBackNumbers();
    }
    const QString path = store->resource->Path();
    if (oldFileKept)
        qCWarning(lcDevice).noquote() << "stored" << path << "but its old file" << store->oldPath
                                      << "could not be deleted:" << DescribeOutcome(*failure);
    QVWebDAVListener *listener = store->listener.get();
    if (!listener)
        return;
    if (oldFileKept)
        listener->FILE_ReceiveStoredOldFileKept(path, store->oldPath, *failure, store->userData);
    else if (failure)
        listener->FILE_Failed(*failure, path, store->userData);
    else
        listener->FILE_ReceiveACK(path, DeviceCodes::Ack::Stored, store->userData);
}

void WebDAVShowFiles::SetTimeout(int ms)
{
    for (QVWebDAVSocket *socket : mPool.Slots())
        if (socket)
            socket->SetTimeout(ms);
}
