#pragma once
#include <QByteArray>
#include <QLoggingCategory>
#include <cstdint>

#include "device/RequestOutcome.h"
#include "panels/LivePoller.h"

class DeviceRequestQueue;
class DeviceStatus;
class LivePollReply;

// What a polled status record opens with. A failed request stands as a record of its own, so a view
// shows it the way it shows a record it cannot read.
struct LiveRecordHead {
    static constexpr uint16_t kQV = 0x5651;
    // Stands in the signature of a record made for a failed request.
    static constexpr uint16_t kHTTPFailure = 99;
    uint16_t signature = 0;
    uint16_t version = 0;

    bool IsGood() const { return signature == kQV && version == 1; }
    // Marks the record as the failed request's, the error kept in the version.
    void TakeError(qint64 error)
    {
        signature = kHTTPFailure;
        version = uint16_t(error & 0xFFFF);
    }
};

// A polled view's reply as its record (Record::FromReply reads the bytes). The poller learns whether
// it was good before the view shows it, so what the view does next already runs on the new period.
template <typename Record>
Record LiveRecordOfReply(LivePoller &poller, const RequestOutcome &outcome, const QLoggingCategory &category,
                         const char *viewName)
{
    Record record;
    if (!outcome.ok()) {
        const qint64 error = outcome.code();
        poller.LogFailure(QString::fromLatin1(viewName), error,
                          QStringLiteral("Received error %1 in %2's poll").arg(error).arg(viewName),
                          [category = &category](const QString &line) { qCInfo(*category).noquote() << line; });
        record.TakeError(error);
    } else {
        record = Record::FromReply(outcome.page());
    }
    poller.ReplyArrived(record.IsGood());
    return record;
}

// Starts a view's polling at the periods views take now; a view without a device, or one already
// polling, is left as it is (false).
bool StartLivePolling(LivePoller &poller, const DeviceStatus *device, const LivePollPeriods &periods);
// Stops it, and withdraws the poll the view still has on its way.
void StopLivePolling(LivePoller &poller, DeviceRequestQueue *device, LivePollReply &poll);
