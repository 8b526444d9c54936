#include "device/FileQueueStoreNewResource.h"

#include <QObject>
#include <QPointer>

#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"

namespace {

// The store of an object new to the device goes only after a look for its file: the item's reply
// hears the store's end, or what the look found in its way. The guard the store carries is its own.
void StoreAfterLook(ShowFileRequests *window, const std::shared_ptr<Resource> &res, const QByteArray &own,
                    RequestReply *reply)
{
    const QPointer<QObject> windowAlive(dynamic_cast<QObject *>(window));
    const QPointer<RequestReply> target(reply);
    const auto fail = [target](const RequestOutcome &outcome, const QString &path) {
        if (target)
            target->FILE_Failed(outcome, path, QVariant());
    };
    const auto store = [window, windowAlive, res, target, fail](bool guarded) {
        if (!target)
            return;
        if (!windowAlive) {
            fail(RequestOutcome::NotSent(DeviceCodes::DeviceGone), res->Path());
            return;
        }
        res->storeKeepsExisting = guarded;
        target->WhenEnded([res] { res->storeKeepsExisting = false; });
        window->RequestStoreResource(res, target);
    };
    // Owned by the item's reply: once nobody waits for the store, the look's answer is dropped.
    auto *look = RequestReply::ForObject(reply, QStringLiteral("the look for ") + res->Path());
    look->objectArrived = [res, own, store, fail](const QVariant &data) {
        if (!own.isEmpty() && data.toByteArray() == own) {
            // The object's own earlier store, which the device took without answering.
            store(false);
            return;
        }
        qCInfo(lcDevice).noquote() << res->Path() << "is there already, stored by another client: it is kept";
        fail(RequestOutcome::NotSent(DeviceCodes::NumberTaken), res->Path());
    };
    look->failed = [store, fail](const RequestOutcome &outcome, const QString &path) {
        if (outcome.refusedWith(DeviceCodes::NotFound))
            store(true);
        else
            fail(outcome, path);
    };
    window->RequestLoadFile(res->Path(), look);
}

} // namespace

QString FileQueueStoreNewResource::Description() const
{
    return QStringLiteral("Store new resource ") + StringExtensions::PathLeaf(res ? res->Path() : QString());
}

void FileQueueStoreNewResource::Execute(ShowFileRequests *window)
{
    StoreAfterLook(window, res, own, Reply());
}
