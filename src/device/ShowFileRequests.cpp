/*
 * Supplies the fallbacks for hosts that lack an ability: storing an open local file by way of a
 * byte array, refusing a move with range, and holding nothing. Failures found here go through
 * FailFileRequestLater, so a listener is not called back while its request is still being made.
 */
#include "device/ShowFileRequests.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QTimer>

#include "device/DeviceCodes.h"
#include "device/ListenerPointer.h"
#include "device/QVWebDAVListener.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/TransportCodes.h"

void StoreLocalFileWhole(ShowFileRequests &requests, const QString &path, std::unique_ptr<QIODevice> source,
                         qint64 size, RequestReply *reply)
{
    // A negative size counts as zero. A null source gives no bytes, so it fails for any size above
    // zero.
    const qint64 wanted = qMax<qint64>(size, 0);
    const QByteArray bytes = source ? source->read(wanted) : QByteArray();
    if (bytes.size() != wanted) {
        FailFileRequestLater(reply, RequestOutcome::TransportFailure(TransportCodes::LocalFileUnreadable), path,
                             QVariant());
        return;
    }
    requests.RequestStoreFile(path, bytes, OnExisting::Replace, reply);
}

void ShowFileRequests::RequestMoveResource(const QString &fromPath, const std::shared_ptr<Resource> &,
                                           const QString &path, OnExisting, RequestReply *reply)
{
    FailFileRequestLater(reply, RequestOutcome::NotSent(DeviceCodes::NotStarted), fromPath + u',' + path, QVariant());
}

std::shared_ptr<void> ShowFileRequests::HoldChanging(const QString &)
{
    // Callers must accept null, which means that no reads are being held back.
    return nullptr;
}

void FailFileRequestLater(QVWebDAVListener *listener, const RequestOutcome &outcome, const QString &path,
                          const QVariant &userData)
{
    // The outcome, path and user data are captured by value, as the caller's references may have
    // ended by the time this runs. The listener is checked again then, since it may have gone
    // meanwhile.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [target = ListenerPointer<QVWebDAVListener>(listener), outcome, path, userData] {
                           if (target)
                               target->FILE_Failed(outcome, path, userData);
                       });
}
