#include "device/FileOnDevice.h"

#include <QVariant>
#include <utility>

#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"
#include "device/RequestReply.h"
#include "model/Resource.h"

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

// The bytes of a range of a file, read as a ranged object's are: each transport reads an object by
// its range.
class RangeOfFile final : public Resource {
public:
    RangeOfFile(QString path, ::Range range) : mPath(std::move(path)), mRange(range) {}

    QString FileExtension() const override { return {}; }
    QString Path() const override { return mPath; }
    std::optional<::Range> Range() const override { return mRange; }
    std::shared_ptr<Resource> NewInstance() const override { return std::make_shared<RangeOfFile>(mPath, mRange); }
    QByteArray StringValue() const override { return mBytes; }
    void StringValue(const QByteArray &bytes) override
    {
        mBytes = bytes;
        valid = true;
    }

private:
    QString mPath;
    ::Range mRange;
    QByteArray mBytes;
};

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

void ReadBeforeChange(QObject *owner, ShowFileRequests *requests, const QString &path, std::optional<Range> range,
                      std::function<void(const RequestOutcome &outcome, const QByteArray &held)> ended)
{
    if (!range) {
        ReadBeforeChange(owner, requests, path, std::move(ended));
        return;
    }
    RequestReply *reply = RequestReply::ForReadBeforeChange(owner, QStringLiteral("the read before the store of ") + path);
    const auto part = std::make_shared<RangeOfFile>(path, *range);
    // A server that ignores the range sends the whole file: what lies past the range is not the store's.
    reply->objectArrived = [ended, part, length = range->Length](const QVariant &) {
        ended(RequestOutcome::Answer(), part->StringValue().left(length));
    };
    reply->failed = [ended](const RequestOutcome &outcome, const QString &) { ended(outcome, {}); };
    if (requests)
        requests->RequestLoadResource(part, reply);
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
