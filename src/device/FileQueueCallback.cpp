#include "device/FileQueueCallback.h"

#include "device/EditorWindowRequests.h"

QString FileQueueCallback::Description() const
{
    return QStringLiteral("Callback");
}

bool FileQueueCallback::Execute(EditorWindowRequests *window)
{
    (void)window;
    if (callback)
        callback(userData);
    return true;
}
