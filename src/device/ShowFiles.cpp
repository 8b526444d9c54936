/*
 * Gives files that cannot move an object together with its range a default that logs the attempt
 * and fails it without sending anything.
 */
#include "device/ShowFiles.h"

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"

void ShowFiles::MoveResource(const QString &, const QString &fromPath, const std::shared_ptr<Resource> &,
                             const QString &path, OnExisting, QVWebDAVListener *listener, const QVariant &userData)
{
    qCWarning(lcDevice).noquote() << "these show files cannot move" << fromPath << "to" << path << "with its range";
    // Both paths are reported as one "from,to" text.
    FailFileRequestLater(listener, RequestOutcome::NotSent(DeviceCodes::NotStarted), fromPath + u',' + path,
                         userData);
}
