#include "device/ShowFileRequests.h"

#include <QIODevice>

#include "device/ListenerPointer.h"
#include "device/QVWebDAVListener.h"
#include "device/TransportCodes.h"

bool StoreLocalFileWhole(ShowFileRequests &requests, const QString &path, std::unique_ptr<QIODevice> source,
                         qint64 size, QVWebDAVListener *listener, const QVariant &userData)
{
    if (!source)
        return false;
    const QByteArray bytes = source->read(qMax<qint64>(size, 0));
    if (bytes.size() != qMax<qint64>(size, 0)) {
        ListenerPointer<QVWebDAVListener> target(listener);
        if (target)
            target->FILE_Failed(RequestOutcome::TransportFailure(TransportCodes::LocalFileUnreadable), path, userData);
        return true;
    }
    return requests.RequestStoreFile(path, bytes, listener, userData);
}
