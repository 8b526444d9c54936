#pragma once
#include <QByteArray>
#include <QVariant>

// Receives the replies to a device's HTTP requests. errorCode 0 is a reply page (never empty), 110 a
// time-out or an unreachable device, anything else the socket's error; text is empty on errors.
// Implementers are QObjects: the device keeps them as QPointer and drops a reply whose listener is gone.
class QVHTTPListener {
public:
    virtual ~QVHTTPListener() = default;

    virtual void HTTP_ReceiveResponse(const QByteArray &text, qint64 requestType, const QVariant &userData,
                                      qint64 errorCode) = 0;
};
