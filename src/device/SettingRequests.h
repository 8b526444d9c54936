#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "device/DeclinedRequests.h"
#include "device/ListenerPointer.h"
#include "device/QVHTTPListener.h"

// The settings a device is sent while its user moves a control (a volume, a backlight, a display
// field, a colour shown on the stations, a line that sets a value): every step is a request of its
// own, and requests go out on a pool of connections, so two of one setting could reach the device in
// either order and leave it at the earlier value. Here a setting has at most one request under way;
// one asked for meanwhile waits until that one has ended, and a later one of the same setting takes
// the place of the one waiting, which ends unsent (DeviceCodes::Superseded), from the event loop. The
// device is therefore left at the last value asked for. Settings are told apart by name; each is a
// queue of its own.
class SettingRequests : public QObject {
public:
    // Hands a request to the device's transport.
    using Send = std::function<void(const QString &path, qint64 requestType, QVHTTPListener *listener,
                                    const QVariant &userData)>;
    explicit SettingRequests(Send send);
    ~SettingRequests() override;

    // The request of setting at path; listener hears its outcome once, as of any request.
    void Request(const QString &setting, const QString &path, qint64 requestType, QVHTTPListener *listener,
                 const QVariant &userData);
    // listener hears nothing more: its request waiting here goes unsent, and the outcome of one under
    // way is not handed on (the next of its setting still waits for that end).
    void Forget(const QVHTTPListener *listener);
    // Requests waiting here for the one of their setting under way.
    int Waiting() const;

private:
    class Relay;
    struct Pending {
        QString path;
        qint64 requestType = 0;
        ListenerPointer<QVHTTPListener> listener;
        QVariant userData;
    };
    struct Setting {
        // The request under way; it stays until its end has come, also when its listener went.
        Relay *underWay = nullptr;
        std::optional<Pending> waiting;
    };

    // False when the request was not sent: its asker has gone or lies in a closed window.
    bool Start(const QString &setting, Pending request);
    void Ended(Relay *relay, const RequestOutcome &outcome, qint64 requestType, const QVariant &userData);

    Send mSend;
    QHash<QString, Setting> mSettings;
    DeclinedRequests mSuperseded;
};
