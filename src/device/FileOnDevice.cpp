#include "device/FileOnDevice.h"

#include <QVariant>

#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"
#include "device/RequestReply.h"

namespace FileOnDevice {

void Read(QObject *owner, ShowFileRequests *requests, const QString &path,
          std::function<void(const RequestOutcome &outcome, const QByteArray &held)> ended)
{
    auto *reply = RequestReply::ForObject(owner, QStringLiteral("the read of ") + path);
    reply->objectArrived = [ended](const QVariant &data) { ended(RequestOutcome::Answer(), data.toByteArray()); };
    reply->failed = [ended](const RequestOutcome &outcome, const QString &) { ended(outcome, {}); };
    if (requests)
        requests->RequestLoadFile(path, reply);
    else
        reply->NotSent(path);
}

bool Absent(const RequestOutcome &outcome)
{
    return outcome.refusedWith(DeviceCodes::NotFound);
}

bool Holds(const QByteArray &bytes, const QByteArray &sent, qint64 rangeStart)
{
    if (rangeStart >= 0)
        return bytes.mid(rangeStart, sent.size()) == sent;
    return bytes == sent;
}

} // namespace FileOnDevice
