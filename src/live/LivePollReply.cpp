/*
 * Remembers the latest reply made, so that stopping can withdraw it.
 */
#include "live/LivePollReply.h"

#include <utility>

#include "device/RequestReply.h"

RequestReply *LivePollReply::Make(QObject *owner, const QString &what, std::function<void(const RequestOutcome &)> take)
{
    auto *reply = RequestReply::ForAnswer(owner, what);
    reply->answered = std::move(take);
    mReply = reply;
    return reply;
}

void LivePollReply::Withdraw(DeviceRequestQueue *device)
{
    // The pointer is cleared before the withdrawal, so a repeated call finds nothing to withdraw.
    if (RequestReply *reply = std::exchange(mReply, nullptr))
        reply->Withdraw(device);
}
