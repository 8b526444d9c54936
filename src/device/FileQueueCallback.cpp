#include "device/FileQueueCallback.h"

#include "device/ShowFileRequests.h"

QString FileQueueCallback::Description() const
{
    return QStringLiteral("Callback");
}

bool FileQueueCallback::Execute(ShowFileRequests * /*window*/)
{
    if (callback)
        callback(userData);
    return true;
}
