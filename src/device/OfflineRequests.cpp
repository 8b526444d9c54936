#include "device/OfflineRequests.h"

#include <QByteArray>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/DeviceHelpers.h"

void OfflineRequests::Send(const QString &path, qint64 requestType, QVHTTPListener *listener,
                           const QVariant &userData, bool)
{
    // Expected: the pages of an offline project send their reload commands all the same.
    qCDebug(lcDevice).noquote() << "Request" << DeviceHelpers::URLForLog(path) << "not sent: offline project";
    mDeclined.Answer(listener, requestType, userData, RequestOutcome::NotSent(DeviceCodes::NoDevice));
}

void OfflineRequests::UploadFirmware(const QString &imageFile, QVHTTPListener *listener)
{
    qCWarning(lcDevice) << "firmware image" << imageFile << "not sent: an offline project has no device";
    mDeclined.Answer(listener, 0, QVariant(), RequestOutcome::NotSent(DeviceCodes::NoDevice));
}
