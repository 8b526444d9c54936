/*
 * Sends the requests of each setting one after another, keeping only the newest of those that
 * wait. Request either starts a request or parks it; Start puts a relay in the listener's place,
 * and the relay's completion comes back through Ended, which starts the parked one and then tells
 * the real listener. An entry stays in the table just as long as its setting has a request under
 * way, so a relay that never completes would hold up its setting.
 */
#include "device/SettingRequests.h"

#include <QPointer>
#include <utility>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"

// Stands for the listener of the request under way, so that its end starts the one waiting.
class SettingRequests::Relay : public QObject, public RequestOutcomeListener {
public:
    Relay(SettingRequests *owner, QString setting, QVHTTPListener *listener)
        : QObject(owner), setting(std::move(setting)), listener(listener), mOwner(owner)
    {
    }
    void HTTP_Complete(const RequestOutcome &outcome, qint64 requestType, const QVariant &userData) override
    {
        mOwner->Ended(this, outcome, requestType, userData);
    }

    const QString setting;
    ListenerPointer<QVHTTPListener> listener;

private:
    SettingRequests *mOwner;
};

SettingRequests::SettingRequests(Send send) : mSend(std::move(send)) {}

SettingRequests::~SettingRequests() = default;

void SettingRequests::Request(const QString &setting, const QString &path, qint64 requestType,
                              QVHTTPListener *listener, const QVariant &userData)
{
    Pending request{path, requestType, ListenerPointer<QVHTTPListener>(listener), userData};
    Setting &state = mSettings[setting];
    if (!state.underWay) {
        // The lookup above has already made an entry; left behind after a refusal, it would stand
        // for a setting with nothing under way.
        if (!Start(setting, std::move(request)))
            mSettings.remove(setting);
        return;
    }
    if (state.waiting) {
        qCInfo(lcDevice).noquote() << "a later value of" << setting << "goes in place of" << state.waiting->path;
        // The newer value is in place before the older one is answered. With 10 under way and 20
        // waiting, asking for 30 ends 20 as superseded, and 30 goes once 10 has ended.
        Pending replaced = std::exchange(*state.waiting, std::move(request));
        mSuperseded.Answer(replaced.listener.get(), replaced.requestType, replaced.userData,
                           RequestOutcome::NotSent(DeviceCodes::Superseded));
        return;
    }
    state.waiting = std::move(request);
}

bool SettingRequests::Start(const QString &setting, Pending request)
{
    // The device's check for a closed asker sees only the relay: it is made here, for the asker,
    // also for a value that waited while its window closed.
    if (RequestReply::RefuseForGoneAsker(request.listener.get(), request.path))
        return false;
    auto *relay = new Relay(this, setting, request.listener.get());
    // Recorded before the send, because Ended ignores a relay that is not the one noted here.
    mSettings[setting].underWay = relay;
    mSend(request.path, request.requestType, relay, request.userData);
    return true;
}

void SettingRequests::Ended(Relay *relay, const RequestOutcome &outcome, qint64 requestType, const QVariant &userData)
{
    QVHTTPListener *listener = relay->listener.get();
    // Deletion is deferred because this runs inside the relay's own HTTP_Complete, and its setting
    // name is still read below.
    relay->deleteLater();
    const auto found = mSettings.find(relay->setting);
    if (found == mSettings.end() || found->underWay != relay)
        return;
    // The next goes before this end is handed on: a value asked for from that handler waits behind it.
    std::optional<Pending> next = std::exchange(found->waiting, std::nullopt);
    // Start notes the new relay in the same entry; with nothing waiting, or a refused asker, the
    // entry goes and the setting is idle again.
    if (!next || !Start(relay->setting, std::move(*next)))
        mSettings.remove(relay->setting);
    if (listener)
        listener->HTTP_Complete(outcome, requestType, userData);
}

void SettingRequests::Forget(const QVHTTPListener *listener)
{
    mSuperseded.Forget(listener);
    for (Setting &state : mSettings) {
        // Only the listener is cleared. The relay stays as the one under way, so its end still
        // releases the next request.
        if (state.underWay && state.underWay->listener.Is(listener))
            state.underWay->listener.reset();
        if (state.waiting && state.waiting->listener.Is(listener))
            state.waiting.reset();
    }
}

int SettingRequests::Waiting() const
{
    int waiting = 0;
    for (const Setting &state : mSettings)
        waiting += state.waiting ? 1 : 0;
    return waiting;
}
