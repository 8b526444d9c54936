#include "device/FileQueueCallback.h"

#include "device/ShowFileRequests.h"

QString FileQueueCallback::Description() const
{
    return QStringLiteral("Callback");
}

void FileQueueCallback::Execute(ShowFileRequests * /*window*/)
{
    if (callback)
        callback(userData);
}
