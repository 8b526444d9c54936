#include "device/FileOnDevice.h"

#include <QVariant>
#include <utility>

#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"
#include "device/RequestReply.h"

namespace FileOnDevice {

namespace {

void ReadWith(RequestReply *reply, ShowFileRequests *requests, const QString &path,
              std::function<void(const RequestOutcome &outcome, const QByteArray &held)> ended)
{
    reply->objectArrived = [ended](const QVariant &data) { ended(RequestOutcome::Answer(), data.toByteArray()); };
    reply->failed = [ended](const RequestOutcome &outcome, const QString &) { ended(outcome, {}); };
    if (requests)
        requests->RequestLoadFile(path, reply);
    else
        reply->NotSent(path);
}

} // namespace

void Read(QObject *owner, ShowFileRequests *requests, const QString &path,
          std::function<void(const RequestOutcome &outcome, const QByteArray &held)> ended)
{
    ReadWith(RequestReply::ForObject(owner, QStringLiteral("the read of ") + path), requests, path, std::move(ended));
}

void Look(QObject *owner, ShowFileRequests *requests, const QString &path,
          std::function<void(const RequestOutcome &outcome, const QByteArray &held)> ended)
{
    ReadWith(RequestReply::ForLook(owner, QStringLiteral("the look for ") + path), requests, path, std::move(ended));
}

void ReadBeforeChange(QObject *owner, ShowFileRequests *requests, const QString &path,
                      std::function<void(const RequestOutcome &outcome, const QByteArray &held)> ended)
{
    ReadWith(RequestReply::ForReadBeforeChange(owner, QStringLiteral("the read before the store of ") + path),
             requests, path, std::move(ended));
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
